// Windows-1251 and UTF-8.
//
// The decoder is lenient by design: it takes overlong forms and surrogates as computed and
// reads a byte that starts no complete sequence as the code point of its own value; the
// converters drop what the target cannot hold. Utf8ToWin1251Exact is the strict form for
// text that must convert whole (command-line values).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// The value of a numeral read as binary digits: BinaryDigitsValue(11000000) == 0xC0.
[[nodiscard]] constexpr int BinaryDigitsValue(int digits) {
  int value = 0;
  for (int place = 1; digits > 0; digits /= 10, place *= 2)
    value += (digits % 10) * place;
  return value;
}

// The UTF-8 bytes of one single-byte character (empty when it has none).
struct Utf8Bytes {
  unsigned char length = 0;
  char bytes[3] = {};
  [[nodiscard]] constexpr std::string_view view() const { return {bytes, length}; }
};
using Utf8Table = std::array<Utf8Bytes, 256>;

// Windows-1251 to UTF-8 per byte: 0x01-0x7F themselves, 0x00 and the undefined 0x98 empty.
extern const Utf8Table Win1251ToUtf8Table;

// The Unicode code point of a Windows-1251 byte; 0x98, undefined, gives -1.
[[nodiscard]] int Win1251ToCodePoint(unsigned char byte);

// The Windows-1251 byte of a code point, or -1 when the code page lacks the character.
// No code point gives 0x98.
[[nodiscard]] int CodePointToWin1251(int codePoint);

struct DecodedSequence {
  int codePoint = 0;
  int length = 0;  // bytes taken: 0 at the end of the text, else 1 to 4
};

// The sequence at 0-based `position` of `s`. A lead byte whose continuation bytes are not
// all there (the end of the text counts as a failed byte) and bytes from 0xF8 give their own
// value with length 1.
[[nodiscard]] DecodedSequence DecodeUtf8Sequence(std::string_view s, std::size_t position);

// A strict UTF-8 sequence at the start of `s`: its code point and its length in bytes; length
// 0 when the bytes there start no well-formed sequence (a stray continuation, a lead past
// F4, an overlong form, a surrogate, a code point past U+10FFFF), -1 when `s` ends inside a
// sequence that may yet be whole.
struct Utf8Sequence {
  int codePoint = 0;
  int length = 0;
};
[[nodiscard]] Utf8Sequence ReadUtf8Sequence(std::string_view s);

// How many bytes at the end of `s` begin a UTF-8 sequence that the next bytes may complete:
// for text read in stretches, whose ends cut sequences.
[[nodiscard]] std::size_t Utf8CutTail(std::string_view s);

// Single-byte text to UTF-8 through `table`; bytes below 0x80 are copied.
[[nodiscard]] std::string ByteTextToUtf8(std::string_view s, const Utf8Table& table);
// UTF-8 to single-byte text through `map` (a negative result drops the character).
using CodePointMap = int (*)(int codePoint);
[[nodiscard]] std::string Utf8ToByteText(std::string_view s, CodePointMap map);

[[nodiscard]] std::string Win1251TextToUtf8(std::string_view s);
[[nodiscard]] std::string Utf8TextToWin1251(std::string_view s);

// The same conversions into `out` (replaced), for callers that reuse one buffer per line.
void ByteTextToUtf8Into(std::string_view s, const Utf8Table& table, std::string& out);
void Utf8ToByteTextInto(std::string_view s, CodePointMap map, std::string& out);
void Utf8TextToWin1251Into(std::string_view s, std::string& out);
void Win1251TextToUtf8Into(std::string_view s, std::string& out);

// Room that Win1251TextToUtf8To needs for `size` bytes: three a byte, and one word more.
[[nodiscard]] constexpr std::size_t Win1251ToUtf8Room(std::size_t size) {
  return 3 * size + 4;
}
// Writes the UTF-8 of `s` from `out`, which has Win1251ToUtf8Room(s.size()) bytes; returns
// where it ends. For callers that keep one buffer at its largest.
char* Win1251TextToUtf8To(std::string_view s, char* out);

// Well-formed UTF-8 whose every character Windows-1251 has, as Windows-1251 bytes;
// nullopt for anything else (malformed or overlong sequences, missing characters).
[[nodiscard]] std::optional<std::string> Utf8ToWin1251Exact(std::string_view utf8);

}  // namespace kestro
