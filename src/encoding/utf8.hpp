// Windows-1251 and Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// The Unicode code point of a Windows-1251 byte: bytes below 0x80 give themselves; 0x98,
// which the code page leaves undefined, gives -1.
[[nodiscard]] int Win1251ToCodePoint(unsigned char byte);

// The Windows-1251 byte of a code point, or -1 when the code page lacks the character.
// No code point gives 0x98.
[[nodiscard]] int CodePointToWin1251(int codePoint);

// Well-formed UTF-8 whose every character Windows-1251 has, as Windows-1251 bytes;
// nullopt for anything else (malformed or overlong sequences, missing characters).
[[nodiscard]] std::optional<std::string> Utf8ToWin1251Exact(std::string_view utf8);

}  // namespace kestro
