// The encodings a text file may come in, how they are named, and how a user chooses one.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "encoding/cyrillic.hpp"

namespace kestro {

enum class TextEncoding {
  kWin1251,
  kKoi8R,
  kCp866,
  kIso8859_5,
  kMacCyrillic,
  kUtf8,
  kUtf16Le,
  kUtf16Be,
};

// The encoding of one file: its characters, and whether it starts with a byte order mark.
struct FileEncoding {
  TextEncoding encoding = TextEncoding::kWin1251;
  bool byteOrderMark = false;

  friend bool operator==(const FileEncoding&, const FileEncoding&) = default;
};

// Whether text in `encoding` is Windows-1251 bytes as they are: no byte order mark.
[[nodiscard]] constexpr bool IsPlainWin1251(const FileEncoding& encoding) {
  return encoding.encoding == TextEncoding::kWin1251 && !encoding.byteOrderMark;
}

// The single-byte page of `encoding`; nullopt for UTF-8 and UTF-16.
[[nodiscard]] std::optional<CyrillicCodePage> CodePageOf(TextEncoding encoding);

// The encoding of a single-byte page.
[[nodiscard]] TextEncoding EncodingOfPage(CyrillicCodePage page);

// How people name it: "Windows-1251", "UTF-8 with BOM", "UTF-16 LE", "KOI8-R", ...
[[nodiscard]] std::string_view DescribeEncoding(FileEncoding encoding);

// The user's choice for the inputs of the subtitle commands: detection, or one encoding.
enum class EncodingChoice {
  kAuto,
  kWin1251,
  kUtf8,
  kUtf16,  // the byte order mark tells LE from BE; without one, LE
  kKoi8R,
  kCp866,
  kIso8859_5,
  kMacCyrillic,
};

inline constexpr int kEncodingChoiceCount = 8;

// The name of a choice on the command line and in the settings file: "auto", "win1251",
// "utf8", "utf16", "koi8-r", "cp866", "iso-8859-5", "mac".
[[nodiscard]] std::string_view EncodingChoiceName(EncodingChoice choice);
// How a menu shows a choice: "Auto", "Windows-1251", "UTF-16", "Mac Cyrillic".
[[nodiscard]] std::string_view EncodingChoiceCaption(EncodingChoice choice);
// The names of all choices, in the order of EncodingChoice.
[[nodiscard]] std::span<const std::string_view> EncodingChoiceNames();
// The choice of a name (in any letter case); nullopt for an unknown name.
[[nodiscard]] std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

}  // namespace kestro
