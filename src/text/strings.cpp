#include "text/strings.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

namespace kestro {
namespace {

using Byte = unsigned char;

constexpr Byte kSmallYo = 0xB8;
constexpr Byte kCapitalYo = 0xA8;
constexpr Byte kSmallYe = 0xE5;

constexpr Byte AsByte(char c) {
  return static_cast<Byte>(c);
}
constexpr char AsChar(Byte b) {
  return static_cast<char>(b);
}

constexpr Byte LowerByte(Byte b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<Byte>(b + 0x20);
  if (b == kCapitalYo) return kSmallYo;
  return b;
}

// FoldCase of every byte, built once.
constexpr std::array<Byte, 256> MakeFoldTable() {
  std::array<Byte, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const Byte lowered = LowerByte(static_cast<Byte>(i));
    table[i] = lowered == kSmallYo ? kSmallYe : lowered;
  }
  return table;
}
constexpr std::array<Byte, 256> kFold = MakeFoldTable();

char FoldChar(char c) {
  return AsChar(kFold[AsByte(c)]);
}

// The characters of `s` that stand at 1-based positions index.., at most count of them.
std::string_view SubView(std::string_view s, int index, int count) {
  if (s.empty() || count <= 0) return {};
  const std::size_t start = index < 1 ? 0 : static_cast<std::size_t>(index) - 1;
  if (start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(count));
}

int ToPosition(std::size_t found) {
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool IsSmallOrDigit(Byte b) {
  return IsLatinSmall(AsChar(b)) || IsCyrillicSmall(AsChar(b)) || IsDigit(AsChar(b));
}

bool IsJoiner(Byte b) {
  return b == '\'' || b == '"' || b == '=' || b == '-';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

}  // namespace

std::string SubText(std::string_view s, int index, int count) {
  return std::string(SubView(s, index, count));
}

int FindText(std::string_view sub, std::string_view s) {
  if (sub.empty() || s.empty()) return 0;
  return ToPosition(s.find(sub));
}

std::string FoldCase(std::string_view s) {
  std::string folded(s);
  for (char& c : folded)
    c = FoldChar(c);
  return folded;
}

bool CountLetterCases(std::string_view s, LetterCounts& counts) {
  // Counters in registers, not a table of them: a table makes every byte wait for the
  // increment of the byte before whenever both are of one class, as letters mostly are.
  std::size_t tally[5] = {};
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_LETTER_CASES)
  // 16 bytes a step, each class counted in byte lanes (a match is -1, subtracted), the
  // lanes summed before they can overflow.
  const auto inRange = [](__m128i v, int low, int high) {
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + high - low + 1)));
  };
  const auto sum = [](__m128i lanes) {
    const __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  };
  __m128i lanes[4] = {};
  // Adds the bytes of `v` that `counted` marks (all 16 unless told).
  const auto add = [&](__m128i v, __m128i counted = _mm_set1_epi8(-1)) {
    const auto in = [&](__m128i matches) { return _mm_and_si128(matches, counted); };
    lanes[0] = _mm_sub_epi8(lanes[0], in(inRange(v, 'A', 'Z')));
    lanes[1] = _mm_sub_epi8(lanes[1], in(inRange(v, 'a', 'z')));
    lanes[2] = _mm_sub_epi8(lanes[2], in(_mm_or_si128(inRange(v, 0xC0, 0xDF),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\xA8')))));
    lanes[3] = _mm_sub_epi8(lanes[3], in(_mm_or_si128(inRange(v, 0xE0, 0xFF),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\xB8')))));
  };
  const auto flush = [&] {
    for (int k = 0; k < 4; ++k) {
      tally[k + 1] += sum(lanes[k]);
      lanes[k] = _mm_setzero_si128();
    }
  };
  for (int step = 1; i + 16 <= s.size(); ++step, i += 16) {
    add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)));
    if (step % 255 == 0) flush();
  }
  if (i < s.size() && s.size() >= 16) {
    // The last 16 bytes, of which only those not counted yet count.
    static constexpr char kLastOnes[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                           0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const std::size_t left = s.size() - i;
    add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + s.size() - 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastOnes + left)));
    i = s.size();
  } else if (i < s.size()) {
    // A text shorter than 16 bytes, padded with zeros, which count as other.
    alignas(16) char last[16] = {};
    std::memcpy(last, s.data(), s.size());
    add(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    i = s.size();
  }
  flush();
#endif
  for (; i < s.size(); ++i) {
    const char c = s[i];
    tally[1] += IsLatinCapital(c) ? 1 : 0;
    tally[2] += IsLatinSmall(c) ? 1 : 0;
    tally[3] += IsCyrillicCapital(c) ? 1 : 0;
    tally[4] += IsCyrillicSmall(c) ? 1 : 0;
  }
  tally[0] = s.size() - tally[1] - tally[2] - tally[3] - tally[4];
  const auto count = [&](int k) {
    return static_cast<int>(std::min<std::size_t>(tally[k], INT_MAX));
  };
  counts = {count(0), count(1), count(2), count(3), count(4)};
  return counts.upperLatin > counts.lowerLatin || counts.upperCyrillic > counts.lowerCyrillic;
}

bool LowerCapitalsAfterJoiners(std::string& s) {
  // Each test reads the bytes before i; walking from the end, those are still unchanged,
  // so the tests see the text as it was without a copy.
  bool changed = false;
  for (std::size_t i = s.size(); i-- > 2;) {
    const char c = s[i];
    if ((IsLatinCapital(c) || IsCyrillicCapital(c)) && IsJoiner(AsByte(s[i - 1])) &&
        IsSmallOrDigit(AsByte(s[i - 2]))) {
      s[i] = LowerChar1251(c);
      changed = true;
    }
  }
  return changed;
}

std::string TextBeforeChar(std::string_view s, char c) {
  return std::string(s.substr(0, s.find(c)));
}

std::string TextAfterChar(std::string_view s, char c) {
  const std::size_t at = s.find(c);
  return at == std::string_view::npos ? std::string() : std::string(s.substr(at + 1));
}

std::string TextBeforeLastChar(std::string_view s, char c) {
  const std::size_t at = s.rfind(c);
  return at == std::string_view::npos ? std::string() : std::string(s.substr(0, at));
}

std::string TextAfterLastChar(std::string_view s, char c) {
  const std::size_t at = s.rfind(c);
  return at == std::string_view::npos ? std::string(s) : std::string(s.substr(at + 1));
}

std::string TrimChar(std::string_view s, char c) {
  const std::size_t first = s.find_first_not_of(c);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(c);
  return std::string(s.substr(first, last - first + 1));
}

std::string CollapseCharRuns(std::string_view s, char c) {
  std::string result;
  result.reserve(s.size());
  std::size_t copied = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == c && s[i - 1] == c) {  // the second and later bytes of a run are left out
      result.append(s.data() + copied, i - copied);
      copied = i + 1;
    }
  }
  result.append(s.data() + copied, s.size() - std::min(copied, s.size()));
  return result;
}

std::string CollapseSpaces(std::string_view s) {
  return CollapseCharRuns(s, ' ');
}

std::string RemoveChar(std::string_view s, char c) {
  std::string result;
  result.reserve(s.size());
  std::size_t copied = 0;
  for (std::size_t found = s.find(c); found != std::string_view::npos; found = s.find(c, copied)) {
    result.append(s.data() + copied, found - copied);
    copied = found + 1;
  }
  result.append(s.data() + copied, s.size() - copied);
  return result;
}

std::string ReplaceChar(char oldChar, char newChar, std::string_view s) {
  std::string result(s);
  for (char& b : result) {
    if (b == oldChar) b = newChar;
  }
  return result;
}

std::string ReplaceText(std::string_view pattern, std::string_view replacement, std::string_view s,
                        bool ignoreCase) {
  if (pattern.empty() || s.empty()) return std::string(s);
  // Folding keeps every position, so matches found in the folded texts are copied from `s`.
  std::string foldedText;
  std::string foldedPattern;
  std::string_view haystack = s;
  std::string_view needle = pattern;
  if (ignoreCase) {
    foldedText = FoldCase(s);
    foldedPattern = FoldCase(pattern);
    haystack = foldedText;
    needle = foldedPattern;
  }
  std::size_t found = haystack.find(needle);
  if (found == std::string_view::npos) return std::string(s);
  std::string result;
  result.reserve(s.size());
  std::size_t copied = 0;
  while (found != std::string_view::npos) {
    result.append(s.substr(copied, found - copied));
    result.append(replacement);
    copied = found + needle.size();
    found = haystack.find(needle, copied);
  }
  result.append(s.substr(copied));
  return result;
}

int PosNoCase(std::string_view sub, std::string_view s) {
  // Folds byte by byte instead of copying both texts: callers search long lines for short
  // patterns.
  if (sub.empty() || sub.size() > s.size()) return 0;
  const char first = FoldChar(sub.front());
  for (std::size_t i = 0; i + sub.size() <= s.size(); ++i) {
    if (FoldChar(s[i]) == first && StartsWithNoCase(s.substr(i), sub)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (prefix.empty() || prefix.size() > s.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldChar(s[i]) != FoldChar(prefix[i])) return false;
  }
  return true;
}

std::string JoinLines(const std::vector<std::string_view>& list, std::string_view separator) {
  std::size_t size = 0;
  for (const std::string_view item : list)
    size += item.size() + separator.size();
  std::string result;
  result.reserve(size);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) result.append(separator);
    result.append(list[i]);
  }
  return result;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string result(dir);
  if (dir.empty() || dir.back() != kPathSeparator) result.push_back(kPathSeparator);
  result.append(name);
  return result;
}

std::string ExtractExt(std::string_view path) {
  if (path.size() <= 4) return {};
  return TextAfterLastChar(path, '.');
}

std::string ReplaceFileExt(std::string_view path, std::string_view ext, int mode) {
  if (path.size() <= 4) return {};
  const std::size_t dot = path.rfind('.');
  std::string result(dot == std::string_view::npos ? std::string_view() : path.substr(0, dot));
  if (mode == 3) {
    if (!ext.empty()) result.append(ext.substr(1));
  } else {
    result.push_back('.');
    result.append(ext);
  }
  return result;
}

bool IsInteger(std::string_view s) {
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  s.remove_prefix(start);
  if (s.front() == '$') {
    s.remove_prefix(1);
    if (s.empty()) return false;
    std::uint64_t value = 0;
    for (const char c : s) {
      if (!IsHexDigit(c)) return false;
      value = value * 16 + static_cast<std::uint64_t>(HexValue(c));
      if (value > 0xFFFFFFFFu) return false;
    }
    return true;
  }
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (const char c : s) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return false;
  }
  return true;
}

void AppendNumber(std::string& text, long long number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

int CeilDiv(int a, int b) {
  if (b == 0) return 0;
  const std::int64_t wideA = a;
  const std::int64_t wideB = b;
  std::int64_t quotient = wideA / wideB;
  if (quotient * wideB != wideA && ((wideA < 0) == (wideB < 0))) ++quotient;
  return quotient > INT_MAX ? INT_MAX : static_cast<int>(quotient);
}

}  // namespace kestro
