#include "text/simd/letter_counts.hpp"

#include "text/strings.hpp"

#if KESTRO_SSE2_KERNELS
#include <emmintrin.h>

#include <cstring>
#endif

namespace kestro::simd {

namespace plain {

LetterTally CountLetters(std::string_view s) {
  // Counters in registers, not a table of them: a table makes every byte wait for the
  // increment of the byte before whenever both are of one class, as letters mostly are.
  LetterTally tally;
  for (const char c : s) {
    tally.upperLatin += IsLatinCapital(c) ? 1 : 0;
    tally.lowerLatin += IsLatinSmall(c) ? 1 : 0;
    tally.upperCyrillic += IsCyrillicCapital(c) ? 1 : 0;
    tally.lowerCyrillic += IsCyrillicSmall(c) ? 1 : 0;
  }
  return tally;
}

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {

LetterTally CountLetters(std::string_view s) {
  // 16 bytes a step, each class counted in byte lanes (a match is -1, subtracted), the
  // lanes summed before they can overflow.
  const auto inRange = [](__m128i v, int low, int high) {
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + high - low + 1)));
  };
  const auto sum = [](__m128i lanes) {
    const __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  };
  __m128i lanes[4] = {};
  // Adds the bytes of `v` that `counted` marks (all 16 unless told).
  const auto add = [&](__m128i v, __m128i counted = _mm_set1_epi8(-1)) {
    const auto in = [&](__m128i matches) { return _mm_and_si128(matches, counted); };
    lanes[0] = _mm_sub_epi8(lanes[0], in(inRange(v, 'A', 'Z')));
    lanes[1] = _mm_sub_epi8(lanes[1], in(inRange(v, 'a', 'z')));
    lanes[2] = _mm_sub_epi8(lanes[2], in(_mm_or_si128(inRange(v, 0xC0, 0xDF),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\xA8')))));
    lanes[3] = _mm_sub_epi8(lanes[3], in(_mm_or_si128(inRange(v, 0xE0, 0xFF),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\xB8')))));
  };
  std::size_t tally[4] = {};
  const auto flush = [&] {
    for (int k = 0; k < 4; ++k) {
      tally[k] += sum(lanes[k]);
      lanes[k] = _mm_setzero_si128();
    }
  };
  std::size_t i = 0;
  for (int step = 1; i + 16 <= s.size(); ++step, i += 16) {
    add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)));
    if (step % 255 == 0) flush();
  }
  if (i < s.size() && s.size() >= 16) {
    // The last 16 bytes, of which only those not counted yet count.
    static constexpr char kLastOnes[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                           0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const std::size_t left = s.size() - i;
    add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + s.size() - 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastOnes + left)));
  } else if (i < s.size()) {
    // A text shorter than 16 bytes, padded with zeros, which count as other.
    alignas(16) char last[16] = {};
    std::memcpy(last, s.data(), s.size());
    add(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
  }
  flush();
  return {tally[0], tally[1], tally[2], tally[3]};
}

}  // namespace sse2
#endif

}  // namespace kestro::simd
