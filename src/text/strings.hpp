// String and file-name routines over Windows-1251 byte strings.
//
// Every routine is total: any byte (0x00 included) may occur, an empty text is valid
// everywhere, nothing throws. Positions are 1-based and 0 means "not found".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The separator of the platform's paths: '\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A path as the platform's own routines write it: on Windows, which takes "/" for "\" in
// a path, every "/" becomes "\"; elsewhere the path is left as it is.
inline void UseNativeSeparators(std::string& path) {
  if constexpr (kPathSeparator != '/') {
    for (char& c : path) {
      if (c == '/') c = kPathSeparator;
    }
  }
}

// The bytes of `s` from position `index` on, at most `count` of them. An index below 1
// counts as 1 without reducing `count`: SubText("abc", 0, 2) == "ab".
[[nodiscard]] std::string SubText(std::string_view s, int index, int count);

// 1-based position of the first `sub` in `s`, byte for byte; 0 when absent or either is
// empty: FindText("c", "abc") == 3.
[[nodiscard]] int FindText(std::string_view sub, std::string_view s);

// Letter classes of Windows-1251 (Ё is 0xA8, ё is 0xB8). Inline: they run once per byte.
[[nodiscard]] constexpr bool IsLatinCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
[[nodiscard]] constexpr bool IsLatinSmall(char c) {
  return c >= 'a' && c <= 'z';
}
[[nodiscard]] constexpr bool IsCyrillicCapital(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0xC0 && b <= 0xDF) || b == 0xA8;
}
[[nodiscard]] constexpr bool IsCyrillicSmall(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xE0 || b == 0xB8;
}
[[nodiscard]] constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
[[nodiscard]] constexpr bool IsCapitalLetter(char c) {
  return IsLatinCapital(c) || IsCyrillicCapital(c);
}
[[nodiscard]] constexpr bool IsLetterOrDigit(char c) {
  return IsCapitalLetter(c) || IsLatinSmall(c) || IsCyrillicSmall(c) || IsDigit(c);
}
[[nodiscard]] constexpr bool IsCyrillicLetter(char c) {
  return IsCyrillicCapital(c) || IsCyrillicSmall(c);
}
[[nodiscard]] constexpr bool IsLatinLetter(char c) {
  return IsLatinCapital(c) || IsLatinSmall(c);
}
inline constexpr char kCapitalYo = '\xA8';
inline constexpr char kSmallYo = '\xB8';

// Capitals to small letters (Ё to ё); every other byte unchanged.
[[nodiscard]] constexpr char LowerChar1251(char c) {
  if (IsLatinCapital(c) || (IsCyrillicCapital(c) && c != '\xA8'))
    return static_cast<char>(c + 0x20);
  return c == '\xA8' ? '\xB8' : c;
}
// Small letters to capitals (ё to Ё); every other byte unchanged.
[[nodiscard]] constexpr char UpperChar1251(char c) {
  if (IsLatinSmall(c) || (IsCyrillicSmall(c) && c != kSmallYo)) return static_cast<char>(c - 0x20);
  return c == kSmallYo ? kCapitalYo : c;
}

// Lower case with ё folded to е, so Ё, ё, Е and е compare equal. Same length as `s`:
// FoldCase("ЁЛКА") == "елка".
[[nodiscard]] std::string FoldCase(std::string_view s);
void FoldCaseInPlace(std::string& s);

struct LetterCounts {
  int other = 0;
  int upperLatin = 0;
  int lowerLatin = 0;
  int upperCyrillic = 0;
  int lowerCyrillic = 0;
};

// Counts every byte of `s` into one class (digits count as other). True when capitals
// outnumber small letters in either alphabet: CountLetterCases("ABc", counts) is true.
bool CountLetterCases(std::string_view s, LetterCounts& counts);

// What LowerCapitalsAfterJoiners does with a capital after a hyphen.
enum class HyphenCapitals {
  kLower,        // the same as after the other joiners
  kKeepInNames,  // kept when the hyphenated word begins with a capital: "Нью-Йорк"
};

// Lowers a capital that follows a joiner (' " = -) which follows a small letter or a digit,
// judging by the text as it was before the call: "а-Б-В" becomes "а-б-В". A word, for
// kKeepInNames, begins at the first letter or digit after anything but letters, digits
// and hyphens. True when a byte changed.
bool LowerCapitalsAfterJoiners(std::string& s, HyphenCapitals hyphen = HyphenCapitals::kLower);

// Cutting at the first or last occurrence of byte `c`. An absent `c` gives all of `s` for
// TextBeforeChar and TextAfterLastChar, and "" for TextAfterChar and TextBeforeLastChar.
[[nodiscard]] std::string TextBeforeChar(std::string_view s, char c);
[[nodiscard]] std::string TextAfterChar(std::string_view s, char c);
[[nodiscard]] std::string TextBeforeLastChar(std::string_view s, char c);
[[nodiscard]] std::string TextAfterLastChar(std::string_view s, char c);

// `s` without its leading and trailing runs of `c`: TrimChar(" a b ", ' ') == "a b".
[[nodiscard]] std::string TrimChar(std::string_view s, char c);
[[nodiscard]] std::string_view TrimCharView(std::string_view s, char c);

// Every run of two or more `c` becomes one `c`: CollapseCharRuns("a   b  ", ' ') == "a b ".
[[nodiscard]] std::string CollapseCharRuns(std::string_view s, char c);
[[nodiscard]] std::string CollapseSpaces(std::string_view s);

// The same on `s` itself, for texts as long as a whole file: no copy beside it.
void TrimCharInPlace(std::string& s, char c);
void CollapseSpacesInPlace(std::string& s);

// `s` without any byte `c`.
[[nodiscard]] std::string RemoveChar(std::string_view s, char c);

// `s` with every byte `oldChar` replaced by `newChar` (note the argument order).
[[nodiscard]] std::string ReplaceChar(char oldChar, char newChar, std::string_view s);

// Every occurrence of `pattern`, left to right and without overlap, replaced by
// `replacement`; with `ignoreCase` only the comparison is folded, the copied bytes are those
// of `s`: ReplaceText("<I>", "", "a<i>b<I>c", true) == "abc".
[[nodiscard]] std::string ReplaceText(std::string_view pattern, std::string_view replacement,
                                      std::string_view s, bool ignoreCase);

// FindText of FoldCase(sub) in FoldCase(s): PosNoCase("ёж", "ЁЖИК") == 1.
[[nodiscard]] int PosNoCase(std::string_view sub, std::string_view s);

// Whether `s` begins with a non-empty `prefix` under FoldCase, the same as
// PosNoCase(prefix, s) == 1 but looking only at the first bytes of `s`.
[[nodiscard]] bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// The items with `separator` between each two: JoinLines({"a", "", "b"}, " ") == "a  b".
[[nodiscard]] std::string JoinLines(const std::vector<std::string_view>& list,
                                    std::string_view separator);

// dir + name with exactly one separator between them when `dir` does not end with one; an
// empty dir gives the separator followed by name.
[[nodiscard]] std::string JoinPath(std::string_view dir, std::string_view name);

// What follows the last "." ("" for paths of 4 bytes or fewer; the whole path when it has
// no dot): ExtractExt("a.txt") == "txt".
[[nodiscard]] std::string ExtractExt(std::string_view path);

// What ReplaceFileExt puts in place of the extension.
enum class ExtReplacement {
  kDotAndExt,  // "." and ext
  kMaskTail,   // ext without its first byte, for masks such as "*.log"
};

// The last "." and what follows replaced as `kind` says; "" for paths of 4 bytes or fewer:
// ReplaceFileExt("/a/film.txt", "out", ExtReplacement::kDotAndExt) == "/a/film.out",
// ReplaceFileExt("/a/film.txt", "*.log", ExtReplacement::kMaskTail) == "/a/film.log".
[[nodiscard]] std::string ReplaceFileExt(std::string_view path, std::string_view ext,
                                         ExtReplacement kind);

// Leading spaces, then either an optional sign and decimal digits within 32-bit signed
// range, or "$" and hexadecimal digits within 32 bits. Nothing may follow.
[[nodiscard]] bool IsInteger(std::string_view s);

// Appends `number` in decimal, without leading zeros ("-" for negative numbers).
void AppendNumber(std::string& text, long long number);

// The ceiling of a / b for either sign; 0 when b is 0. The one quotient that does not fit,
// INT_MIN / -1, gives INT_MAX.
[[nodiscard]] int CeilDiv(int a, int b);

}  // namespace kestro
