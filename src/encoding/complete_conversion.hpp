// Conversions that carry every character two encodings share, and count what they leave out.
//
// The letter conversions of cyrillic.hpp move only А..я and let every other byte through as
// it is, so KOI8-R "Всё" comes out as Windows-1251 "ВсЈ". The conversions here go through
// the Unicode of each byte (code_pages.hpp): Ё and ё, «», the dashes, №, the no-break space
// and the box-drawing symbols arrive as themselves wherever the target has them, and a
// character the target lacks is left out and counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/cyrillic.hpp"

namespace kestro {

// What a conversion left out: how many characters, and the first of them.
struct CharacterLosses {
  std::uint64_t count = 0;
  std::uint64_t firstOffset = 0;  // 0-based, in the whole text, of the first one's first byte
  int firstCodePoint = -1;        // its Unicode; -1 for a byte its page leaves undefined
  unsigned char firstByte = 0;    // that byte, when it is one

  // Counts `count` more, the first of them at `offset`: `codePoint`, or when that is -1,
  // the undefined `byte`.
  void Add(std::uint64_t count, std::uint64_t offset, int codePoint, unsigned char byte = 0);
};

// Per byte of `from`, the byte of the same character in `to`; -1 where `to` lacks the
// character or `from` leaves the byte undefined. Bytes below 0x80 map to themselves.
// CompleteCodePageTable(kKoi8R, kWin1251)[0xA3] == 0xB8 (ё).
using CodePageTable = std::array<short, 256>;
[[nodiscard]] CodePageTable CompleteCodePageTable(CyrillicCodePage from, CyrillicCodePage to);

// The two pages of a conversion code from 1 to 20 (see cyrillic.hpp); nullopt for any other.
struct CodePagePair {
  CyrillicCodePage from;
  CyrillicCodePage to;
};
[[nodiscard]] std::optional<CodePagePair> CodePagesOf(ConversionType code);

// Replaces `out` with `s`, text in `from`, converted through `table` (made for `from`),
// leaving out the bytes it maps to -1 and counting those in `losses`; `offset` is where `s`
// starts in the whole text.
void ConvertThroughTable(std::string_view s, CyrillicCodePage from, const CodePageTable& table,
                         std::uint64_t offset, std::string& out, CharacterLosses& losses);

// Utf8TextToWin1251Into (utf8.hpp), the same result, counting the characters it leaves out.
// Each sequence is whole in `s`, which starts at `offset` in the whole text.
void Utf8ToWin1251Counting(std::string_view s, std::uint64_t offset, std::string& out,
                           CharacterLosses& losses);

// Counts the bytes of Windows-1251 text that have no character (0x98), which the conversion
// to UTF-8 leaves out.
void CountUndefinedWin1251(std::string_view s, std::uint64_t offset, CharacterLosses& losses);

// Follows a text through its bytes to tell where the next byte stands, as an editor counts:
// lines end at CR LF, at a lone CR and at a lone LF; columns count characters (bytes of a
// single-byte page, or UTF-8 sequences read as utf8.hpp's lenient decoder reads them, a byte
// order mark at the very start not counted). Both from 1.
class TextPlaceCounter {
 public:
  explicit TextPlaceCounter(bool utf8) : utf8_(utf8) {}

  // Takes the next bytes of the text.
  void Take(std::string_view bytes);

  [[nodiscard]] std::uint64_t line() const { return line_; }
  // A sequence still waiting for bytes that never came counts one column a byte.
  [[nodiscard]] std::uint64_t column() const { return column_ + pendingSize_ + 1; }

 private:
  bool utf8_;
  bool atStart_ = true;
  bool afterCr_ = false;
  bool maybeMark_ = false;  // the waiting sequence opens the text with EF
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 0;  // characters of the line before the waiting sequence
  int pendingSize_ = 0;       // bytes of a UTF-8 sequence taken, waiting for the rest
  int pendingLength_ = 0;     // the length its lead byte gives
  unsigned char pending_[4] = {};
};

}  // namespace kestro
