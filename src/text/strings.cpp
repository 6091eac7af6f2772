/*
 * Helpers for Windows-1251 text, where one byte is one character, so case changes never alter a
 * text's length. Case-insensitive work goes through the constant table kFold, read by FoldChar:
 * FoldCase rewrites whole texts with it, while PosNoCase and StartsWithNoCase fold byte by byte as
 * they compare. Searches that return an int count positions from 1 and give 0 for no match, with
 * ToPosition converting from the standard library's indexes. The in-place functions change the
 * caller's string, and several of the copying ones are thin wrappers around them. Nothing is
 * remembered between calls.
 */
#include "text/strings.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

#include "text/russian_typography.hpp"
#include "text/simd/letter_counts.hpp"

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

// Latin capitals and 0xC0-0xDF lie exactly 0x20 below their small forms, so 0xC0 becomes 0xE0. The
// capital at 0xA8 is only 0x10 below its small form 0xB8 and needs its own case.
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
    // Both 0xA8 and 0xB8 end up as 0xE5, so texts that differ only in ё against е compare equal.
    // Folded text is therefore for matching, not for display.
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
  // An index below 1 is taken as 1 without shortening count: index -2 with count 3 still gives the
  // first three characters.
  const std::size_t start = index < 1 ? 0 : static_cast<std::size_t>(index) - 1;
  if (start >= s.size()) return {};
  // substr cuts the count at the end of the text, so a count that is too large is harmless.
  return s.substr(start, static_cast<std::size_t>(count));
}

int ToPosition(std::size_t found) {
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool IsSmallOrDigit(Byte b) {
  return IsLatinSmall(AsChar(b)) || IsCyrillicSmall(AsChar(b)) || IsDigit(AsChar(b));
}

bool IsCapital(Byte b) {
  return IsCapitalLetter(AsChar(b));
}

bool IsJoiner(Byte b) {
  return b == '\'' || b == '"' || b == '=' || b == '-';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Valid only for characters that IsHexDigit accepts. Setting bit 0x20 turns a capital into its
// small letter: 'F' (0x46) becomes 'f' (0x66), which gives 5 + 10 = 15.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

}  // namespace

std::string SubText(std::string_view s, int index, int count) {
  return std::string(SubView(s, index, count));
}

int FindText(std::string_view sub, std::string_view s) {
  // string_view::find would report an empty `sub` at index 0, which would become position 1; here
  // an empty pattern counts as not found.
  if (sub.empty() || s.empty()) return 0;
  return ToPosition(s.find(sub));
}

std::string FoldCase(std::string_view s) {
  std::string folded(s);
  FoldCaseInPlace(folded);
  return folded;
}

void FoldCaseInPlace(std::string& s) {
  for (char& c : s)
    c = FoldChar(c);
}

// Overwrites `counts` rather than adding to it. The result is true when capitals outnumber small
// letters in either alphabet, judged separately; a tie or a text without letters gives false.
bool CountLetterCases(std::string_view s, LetterCounts& counts) {
  const simd::LetterTally tally = simd::fast::CountLetters(s);
  const std::size_t letters =
      tally.upperLatin + tally.lowerLatin + tally.upperCyrillic + tally.lowerCyrillic;
  const auto count = [](std::size_t n) {
    // Counts too large for an int stop at INT_MAX instead of wrapping to a negative number.
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
  };
  counts = {count(s.size() - letters), count(tally.upperLatin), count(tally.lowerLatin),
            count(tally.upperCyrillic), count(tally.lowerCyrillic)};
  return counts.upperLatin > counts.lowerLatin || counts.upperCyrillic > counts.lowerCyrillic;
}

namespace {

// Whether the letters from `at` on make a particle such as "То" in "Кто-То", which is no
// part of a name: at most six letters are read.
bool StartsWithHyphenParticle(std::string_view s, std::size_t at) {
  std::size_t end = at;
  while (end < s.size() && end - at <= 6 && (IsCyrillicCapital(s[end]) || IsCyrillicSmall(s[end])))
    ++end;
  return typography::IsHyphenParticle(s.substr(at, end - at));
}

}  // namespace

bool LowerCapitalsAfterJoiners(std::string& s, HyphenCapitals hyphen) {
  // Each byte is judged by the two before it as they were, kept aside before any change.
  bool changed = false;
  Byte before = 0;
  Byte beforeThat = 0;
  // Whether the word being read began with a capital, unknown before its first letter or
  // digit.
  enum class WordStart { kUnknown, kCapital, kOther } wordStart = WordStart::kUnknown;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // `b` keeps the byte as it was before any lowering, and `before` and `beforeThat` are filled
    // from it, so one change cannot influence how later capitals are judged.
    const Byte b = AsByte(s[i]);
    const bool capital = IsCapital(b);
    // A capital is lowered when a joiner stands before it and a small letter or digit before that.
    // With kKeepInNames, a capital after a hyphen stays if the word began with a capital, unless a
    // particle starts here: "Кто-То" still loses its second capital.
    if (capital && IsJoiner(before) && IsSmallOrDigit(beforeThat) &&
        !(hyphen == HyphenCapitals::kKeepInNames && before == '-' &&
          wordStart == WordStart::kCapital && !StartsWithHyphenParticle(s, i))) {
      s[i] = LowerChar1251(s[i]);
      changed = true;
    }
    if (capital || IsSmallOrDigit(b)) {
      // Only the first letter or digit of a word decides; later ones leave wordStart alone.
      if (wordStart == WordStart::kUnknown)
        wordStart = capital ? WordStart::kCapital : WordStart::kOther;
    } else if (b != '-') {
      // A hyphen does not end the word, so the parts of a hyphenated name share the start of the
      // first part. Other bytes that are neither letters nor digits, quotes and '=' included,
      // start afresh.
      wordStart = WordStart::kUnknown;
    }
    beforeThat = before;
    before = b;
  }
  return changed;
}

std::string TextBeforeChar(std::string_view s, char c) {
  // When `c` is absent, find gives npos, which substr takes as "to the end", so the whole text is
  // returned. TextBeforeLastChar returns an empty string in that case.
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
  // Without `c` the whole text comes back, unlike TextAfterChar, which returns an empty one.
  return at == std::string_view::npos ? std::string(s) : std::string(s.substr(at + 1));
}

// The result points into the memory of `s` and is valid only as long as that is. A text made up
// entirely of `c` gives an empty view.
std::string_view TrimCharView(std::string_view s, char c) {
  const std::size_t first = s.find_first_not_of(c);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(c);
  return s.substr(first, last - first + 1);
}

std::string TrimChar(std::string_view s, char c) {
  return std::string(TrimCharView(s, c));
}

void TrimCharInPlace(std::string& s, char c) {
  const std::string_view kept = TrimCharView(s, c);
  if (kept.size() == s.size()) return;
  const auto first = static_cast<std::size_t>(kept.data() - s.data());
  s.erase(0, first);  // bytes move towards the start; nothing is copied aside
  s.resize(kept.size());
}

namespace {

void CollapseCharRunsInPlace(std::string& s, char c) {
  // The second and later bytes of a run are left out; the rest move towards the start.
  std::size_t kept = 1;
  // Moves past the part that needs no change, so a text without runs is never written to.
  while (kept < s.size() && !(s[kept] == c && s[kept - 1] == c))
    ++kept;
  for (std::size_t i = kept; i < s.size(); ++i) {
    // `kept` stays behind `i` once a byte is dropped, so s[i - 1] still holds its original value.
    // In "a  b" with a space as `c`, the second space is dropped and 'b' moves to index 2, leaving
    // "a b".
    if (!(s[i] == c && s[i - 1] == c)) s[kept++] = s[i];
  }
  // `kept` starts at 1, so for an empty string an unconditional resize would add a byte.
  if (kept < s.size()) s.resize(kept);
}

}  // namespace

std::string CollapseCharRuns(std::string_view s, char c) {
  std::string result(s);
  CollapseCharRunsInPlace(result, c);
  return result;
}

std::string CollapseSpaces(std::string_view s) {
  return CollapseCharRuns(s, ' ');
}

void CollapseSpacesInPlace(std::string& s) {
  CollapseCharRunsInPlace(s, ' ');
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
    // The views point into foldedText and foldedPattern, which must outlive the search loop; that
    // is why both are declared outside this block.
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
    // The search resumes after the match in the source text, so matches do not overlap and
    // replacements are not searched again: replacing "aa" by "b" in "aaa" gives "ba".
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
    // Comparing the first folded byte, worked out once, rules out most places before the full
    // comparison is called.
    if (FoldChar(s[i]) == first && StartsWithNoCase(s.substr(i), sub)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // An empty prefix matches nothing here, unlike the usual convention.
  if (prefix.empty() || prefix.size() > s.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldChar(s[i]) != FoldChar(prefix[i])) return false;
  }
  return true;
}

std::string JoinLines(const std::vector<std::string_view>& list, std::string_view separator) {
  std::size_t size = 0;
  // Reserves one separator more than is written, since none follows the last item.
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
  // An empty `dir` also gets a separator, so the result then begins with one.
  if (dir.empty() || dir.back() != kPathSeparator) result.push_back(kPathSeparator);
  result.append(name);
  return result;
}

std::string ExtractExt(std::string_view path) {
  if (path.size() <= 4) return {};
  return TextAfterLastChar(path, '.');
}

std::string ReplaceFileExt(std::string_view path, std::string_view ext, ExtReplacement kind) {
  if (path.size() <= 4) return {};
  const std::size_t dot = path.rfind('.');
  std::string result(dot == std::string_view::npos ? std::string_view() : path.substr(0, dot));
  if (kind == ExtReplacement::kMaskTail) {
    // Drops the mask's first character and adds the rest directly after the stem: with "*.srt",
    // "movie.avi" becomes "movie.srt". The check is needed because substr(1) throws on an empty
    // view.
    if (!ext.empty()) result.append(ext.substr(1));
  } else {
    result.push_back('.');
    result.append(ext);
  }
  return result;
}

// Accepts leading spaces, then either '$' with hexadecimal digits up to 32 bits or an optionally
// signed decimal within 32-bit signed range. Trailing spaces and a sign before '$' are rejected.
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
      // Checking after every digit keeps `value` small enough that the next multiplication cannot
      // overflow 64 bits, however many digits follow.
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
  // The negative side reaches one further, so "-2147483648" passes while "2147483648" does not.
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
  // to_chars writes no terminating zero, so the length comes from the end pointer.
  text.append(digits, static_cast<std::size_t>(end - digits));
}

int CeilDiv(int a, int b) {
  if (b == 0) return 0;
  // In 64 bits INT_MIN / -1 does not overflow; its quotient, 2147483648, is then limited to
  // INT_MAX on return.
  const std::int64_t wideA = a;
  const std::int64_t wideB = b;
  std::int64_t quotient = wideA / wideB;
  // Division truncates towards zero, which already rounds a negative quotient up: -7 / 2 gives -3.
  // Only an inexact quotient of like signs needs the extra one: 7 / 2 gives 3, then 4.
  if (quotient * wideB != wideA && ((wideA < 0) == (wideB < 0))) ++quotient;
  return quotient > INT_MAX ? INT_MAX : static_cast<int>(quotient);
}

}  // namespace kestro
