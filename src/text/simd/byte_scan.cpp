#include "text/simd/byte_scan.hpp"

#if KESTRO_SSE2_KERNELS
#include <emmintrin.h>
#endif

namespace kestro::simd {

namespace plain {

std::size_t FindPair(std::string_view s, char first, char second) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == first && s[i + 1] == second) return i;
  }
  return std::string_view::npos;
}

std::size_t CountByte(std::string_view s, char c) {
  std::size_t count = 0;
  for (const char b : s)
    count += b == c ? 1 : 0;
  return count;
}

std::size_t FindCrWithoutLf(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return i;
  }
  return std::string_view::npos;
}

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {
namespace {

__m128i Load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

std::size_t LowestBit(unsigned bits) {
  return static_cast<std::size_t>(__builtin_ctz(bits));
}

}  // namespace

std::size_t FindPair(std::string_view s, char first, char second) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  // Short texts, where a step would read past the end.
  if (size < 17) return plain::FindPair(s, first, second);
  const __m128i a = _mm_set1_epi8(first);
  const __m128i b = _mm_set1_epi8(second);
  const auto pairsAt = [&](std::size_t at) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(Load(data + at), a), _mm_cmpeq_epi8(Load(data + at + 1), b))));
  };
  std::size_t i = 0;
  for (; i + 17 <= size; i += 16) {
    if (const unsigned found = pairsAt(i)) return i + LowestBit(found);
  }
  // The last pairs in one more step that overlaps the one before: no byte-by-byte tail,
  // which short lines would otherwise mostly be.
  if (i + 1 < size) {
    if (const unsigned found = pairsAt(size - 17)) return size - 17 + LowestBit(found);
  }
  return std::string_view::npos;
}

std::size_t CountByte(std::string_view s, char c) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  std::size_t count = 0;
  std::size_t i = 0;
  // Matches are -1 in byte lanes, subtracted; the lanes are summed before they overflow.
  const __m128i wanted = _mm_set1_epi8(c);
  while (i + 16 <= size) {
    __m128i lanes = _mm_setzero_si128();
    for (int step = 0; step < 255 && i + 16 <= size; ++step, i += 16)
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(Load(data + i), wanted));
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  if (i == size || size < 16) return count + plain::CountByte(s.substr(i), c);
  // The last bytes in one more step that ends with the text, its lanes before `i` left out.
  const auto matches =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data + size - 16), wanted)));
  return count + static_cast<std::size_t>(__builtin_popcount(matches >> (16 - (size - i))));
}

std::size_t FindCrWithoutLf(std::string_view s, std::size_t from) {
  const char* const data = s.data();
  const std::size_t size = s.size();
  std::size_t i = from;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // Each step looks at 16 bytes and the 16 after each of them, so it needs 17.
  for (; i + 17 <= size; i += 16) {
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data + i), cr)));
    const auto lfs =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data + i + 1), lf)));
    if (const unsigned alone = crs & ~lfs) return i + LowestBit(alone);
  }
  return plain::FindCrWithoutLf(s, i);
}

}  // namespace sse2
#endif

}  // namespace kestro::simd
