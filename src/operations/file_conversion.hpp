// Whole-file conversions: between the Cyrillic code pages and UTF-8, Unix line ends to
// CR LF, and the HTML space fix. Each writes a new file and never changes its input.
#pragma once

#include <string>
#include <string_view>

#include "encoding/cyrillic.hpp"
#include "operations/operation_host.hpp"

namespace kestro {

inline constexpr std::string_view kNoUnixFileMessage = "This is No Unix-formatted file!";
inline constexpr std::string_view kHtmlNotEditedMessage = "HTML-file NOT edited!";

// What a conversion between two code pages (codes 1 to 20) carries over.
enum class PageConversion {
  kLettersOnly,    // the 64 letters А..я; every other byte as it is (cyrillic.hpp)
  kAllCharacters,  // every character both pages have; the others left out (complete_conversion.hpp)
};

// Converts every line of `input` by `code` (Cyrillic pairs 1-20 as `pages` says, 21
// Windows-1251 to UTF-8 with a byte order mark before the first line, 22 UTF-8 to
// Windows-1251, anything else a copy) into `output`, each line ending in CR LF. Stops without
// a word for an empty output path or a missing input, and with "Output File Exist!!!" when
// the output exists. Any existing input is converted, whatever its name.
//
// Warns `host` of the characters the conversion left out ("3 characters have no form in
// Windows-1251 and were left out; the first at line 12, column 5 (U+0301)"), and of an input
// that is plainly in another encoding than the one it is converted from ("looks like UTF-8,
// not KOI8-R"); the output is the same either way.
OperationOutcome ConvertFileCodePage(const std::string& input, const std::string& output,
                                     ConversionType code, OperationHost& host,
                                     PageConversion pages = PageConversion::kLettersOnly);

// Writes each LF-ended line of `input` with CR LF instead. True when the input was in Unix
// form: it ends with an LF and every CR in it directly follows an LF or such a CR (those CRs
// are dropped); text after the last LF is not written. Otherwise no output appears.
bool UnixToDos(const std::string& input, const std::string& output);

// The "Unix to DOS" command: its guards, the "txt" test and UnixToDos; "This is No
// Unix-formatted file!" and kNothingWritten when the input was not in Unix form.
OperationOutcome RunUnixToDos(const std::string& input, const std::string& output,
                              OperationHost& host);

// Copies `input` to `output` with a space added to every line that does not end in ">" or
// "<" (empty lines stay). True when a line got a space; otherwise no output appears.
bool AppendSpaceToLines(const std::string& input, const std::string& output);

// The "HTML space fix" command for ".htm" and ".html" inputs: its guards, AppendSpaceToLines,
// and "HTML-file NOT edited!" (when interactive) and kNothingWritten when no line needed a
// space.
OperationOutcome HtmlSpaceFix(const std::string& input, const std::string& output, bool interactive,
                              OperationHost& host);

}  // namespace kestro
