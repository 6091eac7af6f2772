/*
 * Translates between the ways an encoding is named: TextEncoding values, single-byte code pages,
 * descriptions for people, and the choices of a user. It keeps no changing state, and the texts it
 * returns are views of constants, so callers may hold them as long as they like.
 */
#include "encoding/text_encoding.hpp"

#include <array>

#include "text/strings.hpp"

namespace kestro {
namespace {

// Indexed by the value of EncodingChoice, so the order here must follow that enum. The names must
// stay in lower case, because ParseEncodingChoice folds only the name it is given.
constexpr std::array<std::string_view, kEncodingChoiceCount> kChoiceNames = {
    "auto", "win1251", "utf8", "utf16", "koi8-r", "cp866", "iso-8859-5", "mac"};

}  // namespace

std::optional<CyrillicCodePage> CodePageOf(TextEncoding encoding) {
  // UTF-8 and UTF-16 are listed instead of using a default, so a compiler that checks enum
  // switches can point out a new encoding left out here.
  switch (encoding) {
    case TextEncoding::kWin1251:
      return CyrillicCodePage::kWin1251;
    case TextEncoding::kKoi8R:
      return CyrillicCodePage::kKoi8R;
    case TextEncoding::kCp866:
      return CyrillicCodePage::kCp866;
    case TextEncoding::kIso8859_5:
      return CyrillicCodePage::kIso8859_5;
    case TextEncoding::kMacCyrillic:
      return CyrillicCodePage::kMacCyrillic;
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
      break;
  }
  return std::nullopt;
}

TextEncoding EncodingOfPage(CyrillicCodePage page) {
  switch (page) {
    case CyrillicCodePage::kCp866:
      return TextEncoding::kCp866;
    case CyrillicCodePage::kIso8859_5:
      return TextEncoding::kIso8859_5;
    case CyrillicCodePage::kKoi8R:
      return TextEncoding::kKoi8R;
    case CyrillicCodePage::kMacCyrillic:
      return TextEncoding::kMacCyrillic;
    case CyrillicCodePage::kWin1251:
      break;
  }
  // Windows-1251 shares this exit with values outside the enum, so the function always has an
  // answer.
  return TextEncoding::kWin1251;
}

std::string_view DescribeEncoding(FileEncoding encoding) {
  switch (encoding.encoding) {
    case TextEncoding::kWin1251:
      return "Windows-1251";
    case TextEncoding::kKoi8R:
      return "KOI8-R";
    case TextEncoding::kCp866:
      return "CP866";
    case TextEncoding::kIso8859_5:
      return "ISO-8859-5";
    case TextEncoding::kMacCyrillic:
      return "Mac Cyrillic";
    case TextEncoding::kUtf8:
      return encoding.byteOrderMark ? "UTF-8 with BOM" : "UTF-8";
    case TextEncoding::kUtf16Le:
      return encoding.byteOrderMark ? "UTF-16 LE with BOM" : "UTF-16 LE";
    case TextEncoding::kUtf16Be:
      return encoding.byteOrderMark ? "UTF-16 BE with BOM" : "UTF-16 BE";
  }
  return "Windows-1251";
}

std::string_view EncodingChoiceName(EncodingChoice choice) {
  return kChoiceNames[static_cast<int>(choice)];
}

std::string_view EncodingChoiceCaption(EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::kAuto:
      return "Auto";
    // This choice has a caption of its own because it leaves the byte order open, while
    // DescribeEncoding would have to say LE or BE.
    case EncodingChoice::kUtf16:
      return "UTF-16";
    case EncodingChoice::kWin1251:
      return DescribeEncoding({TextEncoding::kWin1251, false});
    case EncodingChoice::kUtf8:
      return DescribeEncoding({TextEncoding::kUtf8, false});
    case EncodingChoice::kKoi8R:
      return DescribeEncoding({TextEncoding::kKoi8R, false});
    case EncodingChoice::kCp866:
      return DescribeEncoding({TextEncoding::kCp866, false});
    case EncodingChoice::kIso8859_5:
      return DescribeEncoding({TextEncoding::kIso8859_5, false});
    case EncodingChoice::kMacCyrillic:
      return DescribeEncoding({TextEncoding::kMacCyrillic, false});
  }
  return "Auto";
}

std::span<const std::string_view> EncodingChoiceNames() {
  return kChoiceNames;
}

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  const std::string folded = FoldCase(name);
  for (int i = 0; i < kEncodingChoiceCount; ++i) {
    // "UTF8" folds to "utf8", found at index 2, which is kUtf8; "utf-8" is not in the table and
    // gives nullopt.
    if (kChoiceNames[i] == folded) return static_cast<EncodingChoice>(i);
  }
  return std::nullopt;
}

}  // namespace kestro
