#include "text/delimiters.hpp"

#include <algorithm>
#include <array>

#include "text/strings.hpp"

namespace kestro {
namespace {

// The bytes of a set text, for lookups in constant time.
class ByteSet {
 public:
  explicit ByteSet(std::string_view members) {
    for (const char c : members) has_[static_cast<unsigned char>(c)] = true;
  }
  void Add(char c) { has_[static_cast<unsigned char>(c)] = true; }
  [[nodiscard]] bool Contains(char c) const { return has_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> has_{};
};

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Where modes 1 and 2 resume after a web address: the 0-based index after the first space
// that follows the address, 0 when the line holds no address, npos when no space follows
// it (the line is then left as it is).
std::size_t SkipWebAddress(std::string_view s) {
  const int address = std::max(PosNoCase("tp://", s), PosNoCase("www", s));
  if (address == 0) return 0;
  const std::size_t space = s.find(' ', static_cast<std::size_t>(address));
  return space == std::string_view::npos ? space : space + 1;
}

}  // namespace

std::string AddSpaceAfterDelimiters(std::string_view s, std::string_view delimiters) {
  const ByteSet delimiter(delimiters);
  const std::size_t n = s.size();
  std::string result;
  result.reserve(n + n / 4);
  for (std::size_t i = 0; i < n; ++i) {
    result.push_back(s[i]);
    if (!delimiter.Contains(s[i]) || i + 2 >= n) continue;  // the last two places: no space
    const char next = s[i + 1];
    if (next != ' ' && next != '.' && !delimiter.Contains(next) && !IsLineBreak(next)) {
      result.push_back(' ');
    }
  }
  return result;
}

std::string AddSpaceAfterDelimitersExcluding(std::string_view s, std::string_view delimiters,
                                             std::string_view exclusions, int mode) {
  const ByteSet delimiter(delimiters);
  ByteSet excluded(exclusions);
  excluded.Add('.');
  const bool exclusive = mode == 1 || mode == 2;
  const std::size_t n = s.size();

  std::size_t start = 0;
  if (exclusive) {
    start = SkipWebAddress(s);
    if (start == std::string_view::npos) return std::string(s);
  }
  std::string result(s.substr(0, start));
  result.reserve(n + n / 4);
  // Indices are 0-based here: the second place of the line is i == 1.
  for (std::size_t i = start; i < n; ++i) {
    result.push_back(s[i]);
    if (!delimiter.Contains(s[i])) continue;
    const bool mayGetSpace = i + 2 < n || (mode == 2 && i + 2 == n);
    if (!mayGetSpace) continue;
    const char next = s[i + 1];
    if (next == ' ' || excluded.Contains(next) || IsLineBreak(next)) continue;
    if (exclusive) {
      if (i == 1) continue;                                          // after one character
      if (i > 1 && (s[i - 2] == ' ' || s[i - 2] == '.')) continue;  // after a one-letter word
      if (i > 1 && i + 2 < n && IsDigit(s[i - 1]) && IsDigit(next)) continue;  // 13,14
    }
    result.push_back(' ');
  }
  return result;
}

std::string DeleteSpaceBeforeDelimiters(std::string_view s, std::string_view delimiters) {
  const ByteSet delimiter(delimiters);
  std::string result;
  result.reserve(s.size());
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const char next = s[i + 1];
    const bool dropped =
        s[i] == ' ' && (next == ' ' || next == '.' || delimiter.Contains(next) || IsLineBreak(next));
    if (!dropped) result.push_back(s[i]);
  }
  if (!s.empty() && s.back() != ' ') result.push_back(s.back());
  return result;
}

}  // namespace kestro
