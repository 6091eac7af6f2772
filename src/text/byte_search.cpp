#include "text/byte_search.hpp"

namespace kestro {

std::size_t FindPair(std::string_view s, char first, char second) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_FIND_PAIR)
  const __m128i a = _mm_set1_epi8(first);
  const __m128i b = _mm_set1_epi8(second);
  const auto pairsAt = [&](std::size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(next, b))));
  };
  if (size >= 17) {
    for (; i + 17 <= size; i += 16) {
      if (const unsigned found = pairsAt(i))
        return i + static_cast<std::size_t>(__builtin_ctz(found));
    }
    // The last pairs in one more step that overlaps the one before: no byte-by-byte tail,
    // which short lines would otherwise mostly be.
    if (i + 1 < size) {
      if (const unsigned found = pairsAt(size - 17)) {
        return size - 17 + static_cast<std::size_t>(__builtin_ctz(found));
      }
      return std::string_view::npos;
    }
  }
#endif
  for (; i + 1 < size; ++i) {
    if (data[i] == first && data[i + 1] == second) return i;
  }
  return std::string_view::npos;
}

std::size_t CountByte(std::string_view s, char c) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_COUNT_BYTE)
  // Matches are -1 in byte lanes, subtracted; the lanes are summed before they overflow.
  const __m128i wanted = _mm_set1_epi8(c);
  while (i + 16 <= size) {
    __m128i lanes = _mm_setzero_si128();
    for (int step = 0; step < 255 && i + 16 <= size; ++step, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < size; ++i)
    count += data[i] == c ? 1 : 0;
  return count;
}

std::size_t FindCrWithoutLf(std::string_view s, std::size_t from) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  std::size_t i = from;
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_FIND_CR)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // Each step looks at 16 bytes and the 16 after each of them, so it needs 17.
  for (; i + 17 <= size; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, cr)));
    const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, lf)));
    const unsigned alone = crs & ~lfs;
    if (alone != 0) return i + static_cast<std::size_t>(__builtin_ctz(alone));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')) return i;
  }
  return std::string_view::npos;
}

}  // namespace kestro
