// The 64 Russian letters of five single-byte Cyrillic code pages, and conversion between
// them. Only these letters move; every other byte (Ё and ё included) passes unchanged.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestro {

enum class CyrillicCodePage {
  kCp866 = 0,
  kIso8859_5 = 1,
  kKoi8R = 2,
  kMacCyrillic = 3,
  kWin1251 = 4
};

inline constexpr int kCyrillicCodePageCount = 5;

// Per code page, the bytes of А..Я (positions 0-31) and а..я (32-63), without Ё and ё.
extern const std::array<std::array<unsigned char, 64>, kCyrillicCodePageCount> CyrillicLetterTables;

// Conversion codes: 1 to 20 the ordered pairs of distinct pages (1 + 4 × from + the place
// of the target among the other four), 21 Windows-1251 to UTF-8, 22 UTF-8 to Windows-1251.
using ConversionType = int;
inline constexpr ConversionType kWin1251ToUtf8 = 21;
inline constexpr ConversionType kUtf8ToWin1251 = 22;

// The code of the pair, or 0 when from and to are the same page.
[[nodiscard]] ConversionType CyrillicConversion(CyrillicCodePage from, CyrillicCodePage to);

// `c` moved from its letter position in `from` to the same position in `to`; unchanged
// when it is no letter of `from`.
[[nodiscard]] unsigned char ConvertCyrillicChar(unsigned char c, CyrillicCodePage from,
                                                CyrillicCodePage to);

// Every byte of `s` converted by the pair the code names (codes 1 to 20); any other code
// gives a copy. Same length as `s`.
[[nodiscard]] std::string ConvertCyrillicText(std::string_view s, ConversionType code);

// The same into `out` (replaced), for callers that reuse one buffer per line.
void ConvertCyrillicTextInto(std::string_view s, ConversionType code, std::string& out);

}  // namespace kestro
