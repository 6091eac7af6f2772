#include "text/delimiters.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "text/russian_typography.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// The bytes that never get a space put before them, nor keep one: the space, the full stop
// and the line breaks.
constexpr std::array<bool, 256> MakeSpaceStops() {
  std::array<bool, 256> stops{};
  for (const unsigned char c : {' ', '.', '\n', '\r'})
    stops[c] = true;
  return stops;
}
constexpr std::array<bool, 256> kSpaceStops = MakeSpaceStops();

bool IsSpaceStop(char c) {
  return kSpaceStops[static_cast<unsigned char>(c)];
}

// Where the exclude modes resume after a web address: the 0-based index after the first space
// that follows the address, 0 when the line holds no address, npos when no space follows
// it (the line is then left as it is). The address starts at the later of the first "www"
// and the first "tp://", in any case.
std::size_t SkipWebAddress(std::string_view s) {
  // Most lines hold neither a "w" nor a ":"; three fast searches tell.
  const auto holds = [&](char c) { return s.find(c) != std::string_view::npos; };
  if (!holds('w') && !holds('W') && !holds(':')) return 0;
  std::size_t www = std::string_view::npos;
  std::size_t protocol = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = static_cast<char>(s[i] | 0x20);  // 'w' for "W" and "w" alone, 't' likewise
    if (c == 'w' && www == std::string_view::npos && StartsWithNoCase(s.substr(i), "www")) {
      www = i;
    } else if (c == 't' && protocol == std::string_view::npos &&
               StartsWithNoCase(s.substr(i), "tp://")) {
      protocol = i;
    }
    if (www != std::string_view::npos && protocol != std::string_view::npos) break;
  }
  std::size_t address = www;
  if (address == std::string_view::npos || (protocol != std::string_view::npos && protocol > www)) {
    address = protocol;
  }
  if (address == std::string_view::npos) return 0;
  const std::size_t space = s.find(' ', address + 1);
  return space == std::string_view::npos ? space : space + 1;
}

// What Russian typography forbids along one line, when asked to follow it: no space after
// an opening quote, none before a closing quote, bracket or tag, none put into or dropped
// from a kept span. The questions go from the start of the line on.
class TypographyRules {
 public:
  TypographyRules(std::string_view s, KeptSpans* typography)
      : s_(s), on_(typography != nullptr), walker_(on_ ? typography->Find(s) : kNoSpans) {}

  [[nodiscard]] bool on() const noexcept { return on_; }

  // Whether a space may go after the byte at `index`, which has a byte after it.
  [[nodiscard]] bool AllowSpaceAfter(std::size_t index) {
    if (!on_) return true;
    const char next = s_[index + 1];
    const char afterNext = index + 2 < s_.size() ? s_[index + 2] : '\0';
    const bool closingTag = next == '<' && afterNext == '/';
    // A straight quote before a letter or a digit opens a quotation: "Зенит".
    const bool closingQuote = typography::IsClosingQuote(next) &&
                              !((next == '"' || next == '\'') && IsLetterOrDigit(afterNext));
    return !typography::IsOpeningQuote(s_[index]) && !closingQuote && next != ')' && next != ']' &&
           !closingTag && !walker_.HoldsPair(index);
  }
  // Whether the space at `index` may be dropped.
  [[nodiscard]] bool AllowDrop(std::size_t index) { return !on_ || !walker_.Holds(index); }

 private:
  static inline const std::vector<ByteSpan> kNoSpans;

  std::string_view s_;
  bool on_;
  SpanWalker walker_;
};

// Builds a copy of a text with spaces inserted or dropped at some places, copying the
// untouched stretches whole.
class SpacedCopy {
 public:
  SpacedCopy(std::string_view s, std::string& result) : s_(s), result_(result) {
    result_.clear();
    result_.reserve(s.size() + s.size() / 8 + 8);
  }

  // A space goes after the byte at `index`.
  void InsertSpaceAfter(std::size_t index) {
    CopyUpTo(index + 1);
    result_.push_back(' ');
  }
  // The byte at `index` is left out.
  void Drop(std::size_t index) {
    CopyUpTo(index);
    copied_ = index + 1;
  }
  void Finish() { CopyUpTo(s_.size()); }

 private:
  void CopyUpTo(std::size_t end) {
    if (end > copied_) result_.append(s_.substr(copied_, end - copied_));
    copied_ = end;
  }

  std::string_view s_;
  std::string& result_;
  std::size_t copied_ = 0;
};

}  // namespace

void AddSpaceAfterDelimitersInto(std::string_view s, const ByteSet& delimiter, std::string& out,
                                 KeptSpans* typography) {
  TypographyRules rules(s, typography);
  SpacedCopy copy(s, out);
  // The last two places never get a space.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    const char next = s[i + 1];
    if (delimiter.Contains(s[i]) && !IsSpaceStop(next) && !delimiter.Contains(next) &&
        rules.AllowSpaceAfter(i)) {
      copy.InsertSpaceAfter(i);
    }
  }
  copy.Finish();
}

void AddSpaceAfterDelimitersExcludingInto(std::string_view s, const ByteSet& delimiter,
                                          const ByteSet& excluded, DelimiterExcludeMode mode,
                                          std::string& out, KeptSpans* typography) {
  const bool lastButOne = mode == DelimiterExcludeMode::kExcludeSpaceBeforeLast;
  const bool exclusive = mode == DelimiterExcludeMode::kExclude || lastButOne;
  const std::size_t n = s.size();

  TypographyRules rules(s, typography);
  std::size_t start = 0;
  if (exclusive && !rules.on()) {
    start = SkipWebAddress(s);
    if (start == std::string_view::npos) {
      out.assign(s);
      return;
    }
  }
  SpacedCopy copy(s, out);
  // Indices are 0-based here: the second place of the line is i == 1. The last place never
  // gets a space.
  const std::size_t end = n - std::min<std::size_t>(n, lastButOne ? 1 : 2);
  for (std::size_t i = start; i < end; ++i) {
    const char next = s[i + 1];
    // "." counts as excluded whatever the set holds.
    if (!delimiter.Contains(s[i]) || IsSpaceStop(next) || excluded.Contains(next)) continue;
    if (exclusive) {
      if (i == 1) continue;                                         // after one character
      if (i > 1 && (s[i - 2] == ' ' || s[i - 2] == '.')) continue;  // after a one-letter word
      if (i > 1 && i + 2 < n && IsDigit(s[i - 1]) && IsDigit(next)) continue;  // 13,14
    }
    if (rules.AllowSpaceAfter(i)) copy.InsertSpaceAfter(i);
  }
  copy.Finish();
}

void DeleteSpaceBeforeDelimitersInPlace(std::string& s, const ByteSet& delimiter,
                                        KeptSpans* typography) {
  // Whether a byte goes depends on it and the byte after it, both still as they were:
  // bytes only ever move towards the start.
  const std::size_t n = s.size();
  TypographyRules rules(s, typography);
  const auto drops = [&](std::size_t i) {
    // A stray terminator goes too. A span never ends with a space.
    if (i + 1 == n) return s[i] == ' ' || s[i] == '\0';
    return s[i] == ' ' && (IsSpaceStop(s[i + 1]) || delimiter.Contains(s[i + 1])) &&
           rules.AllowDrop(i);
  };
  std::size_t kept = 0;
  while (kept < n && !drops(kept))
    ++kept;
  for (std::size_t i = kept; i < n; ++i) {
    if (!drops(i)) s[kept++] = s[i];
  }
  s.resize(kept);
}

std::string AddSpaceAfterDelimiters(std::string_view s, const ByteSet& delimiters,
                                    KeptSpans* typography) {
  std::string out;
  AddSpaceAfterDelimitersInto(s, delimiters, out, typography);
  return out;
}

std::string AddSpaceAfterDelimitersExcluding(std::string_view s, const ByteSet& delimiters,
                                             const ByteSet& exclusions, DelimiterExcludeMode mode,
                                             KeptSpans* typography) {
  std::string out;
  AddSpaceAfterDelimitersExcludingInto(s, delimiters, exclusions, mode, out, typography);
  return out;
}

std::string DeleteSpaceBeforeDelimiters(std::string_view s, const ByteSet& delimiters,
                                        KeptSpans* typography) {
  std::string out(s);
  DeleteSpaceBeforeDelimitersInPlace(out, delimiters, typography);
  return out;
}

}  // namespace kestro
