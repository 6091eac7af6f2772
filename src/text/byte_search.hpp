// Searches over bytes that run 16 bytes a step where the processor allows, for the scans
// that every line of a file goes through.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestro {

// The first `c` in [begin, end), or nullptr. Inline, so the short distances of subtitle
// lines cost no call; far searches go to memchr.
[[nodiscard]] inline const char* FindByte(const char* begin, const char* end, char c) {
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_FIND_BYTE)
  const __m128i wanted = _mm_set1_epi8(c);
  for (int step = 0; step < 4 && end - begin >= 16; ++step, begin += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    if (found != 0) return begin + __builtin_ctz(found);
  }
#endif
  if (begin >= end) return nullptr;
  return static_cast<const char*>(std::memchr(begin, c, static_cast<std::size_t>(end - begin)));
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
