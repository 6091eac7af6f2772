// Searches over bytes, for the scans that every line of a file goes through. The pair
// searches and the count run 16 bytes a step where the processor allows (text/simd/).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kestro {

// The first `c` in [begin, end), or nullptr. Inline, so a line read costs no call of ours
// on top of memchr.
[[nodiscard]] inline const char* FindByte(const char* begin, const char* end, char c) {
  if (begin >= end) return nullptr;
  return static_cast<const char*>(std::memchr(begin, c, static_cast<std::size_t>(end - begin)));
}

// The last `c` in the first `size` bytes at `data`, or nullptr, by a plain backward scan:
// FindLastByte where the C library has no memrchr (Windows).
[[nodiscard]] inline const void* FindLastBytePlain(const void* data, char c, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t i = size; i > 0; --i) {
    if (bytes[i - 1] == c) return bytes + i - 1;
  }
  return nullptr;
}

// The last `c` in the first `size` bytes at `data`, or nullptr: memrchr where the C library
// has it (glibc), FindLastBytePlain elsewhere.
[[nodiscard]] inline const void* FindLastByte(const void* data, char c, std::size_t size) {
#ifdef __GLIBC__
  return ::memrchr(data, c, size);
#else
  return FindLastBytePlain(data, c, size);
#endif
}

// The index of the first `first` directly followed by `second` in `s`, or npos:
// FindPair("a  b", ' ', ' ') == 1.
[[nodiscard]] std::size_t FindPair(std::string_view s, char first, char second);

// How many times `c` occurs in `s`.
[[nodiscard]] std::size_t CountByte(std::string_view s, char c);

// The index of the first CR at or after `from` that no LF follows within `s` (a CR at the
// very end counts), or npos: where a text stops having CR LF line ends.
[[nodiscard]] std::size_t FindCrWithoutLf(std::string_view s, std::size_t from);

}  // namespace kestro
