#include "text/simd/russian_utf8.hpp"

#if KESTRO_SSE2_KERNELS
#include <emmintrin.h>

#include <array>
#include <cstdint>
#endif

namespace kestro::simd {

namespace plain {

// Without a way to tell a stretch of letters at a glance, checking one costs more than
// decoding it: every sequence goes through `decode`.
void RussianUtf8ToWin1251(std::string_view s, char*& write, DecodeRange decode, void* context) {
  std::size_t i = 0;
  decode(s, i, s.size(), write, context);
}

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {
namespace {

// For each set of kept places among 8 (bit k for place k): the kept places in order, and
// how many there are.
struct KeptPlaces {
  std::array<std::array<std::uint8_t, 8>, 256> places;
  std::array<std::uint8_t, 256> count;
};
constexpr KeptPlaces MakeKeptPlaces() {
  KeptPlaces table{};
  for (unsigned kept = 0; kept < 256; ++kept) {
    std::uint8_t n = 0;
    for (std::uint8_t k = 0; k < 8; ++k) {
      if ((kept >> k) & 1u) table.places[kept][n++] = k;
    }
    table.count[kept] = n;
  }
  return table;
}
constexpr KeptPlaces kKeptPlaces = MakeKeptPlaces();

// Writes the kept bytes of `placed` (bit k of `kept` for byte k) one after another. Writes
// 8 bytes whatever is kept; the next write goes over the ones beyond.
void WriteKept(const char* placed, unsigned kept, char*& write) {
  const auto& places = kKeptPlaces.places[kept];
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k)
    write[k] = placed[places[k]];
  write += kKeptPlaces.count[kept];
}

// Converts the 16 bytes at `p` (and the byte after them when the 16th starts a letter) when
// they hold only ASCII and А-я. Returns how many bytes it took, 0 when the stretch holds
// anything else. Writes up to 16 bytes at `write` either way. Russian text mixes letters
// and ASCII too finely for a branch per character; here no branch depends on the text.
std::size_t StretchToWin1251(const char* p, char*& write) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const auto inRange = [](__m128i v, int low, int high) {  // low..high as unsigned bytes
    // Shifted so that low lands on -128, a signed compare tells the range.
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + high - low + 1)));
  };
  const auto mask = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
  const __m128i isD0 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xD0)));
  const __m128i isD1 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xD1)));
  const unsigned ascii = ~mask(bytes) & 0xFFFFu;
  const unsigned d0 = mask(isD0);
  const unsigned d1 = mask(isD1);
  const unsigned continuations = mask(inRange(bytes, 0x80, 0xBF));
  const unsigned nextContinues = mask(inRange(next, 0x80, 0xBF));
  // Every byte is ASCII, a lead or a continuation; the first is no continuation; every
  // lead, and nothing else, has a continuation after it, in the lead's range.
  if ((ascii | d0 | d1 | continuations) != 0xFFFFu || (continuations & 1u) != 0 ||
      nextContinues != (d0 | d1) || (d0 & ~mask(inRange(next, 0x90, 0xBF))) != 0 ||
      (d1 & ~mask(inRange(next, 0x80, 0x8F))) != 0) {
    return 0;
  }
  // A letter's byte goes to its lead's place; continuations are left out.
  const __m128i add = _mm_or_si128(_mm_and_si128(isD0, _mm_set1_epi8(0x30)),
                                   _mm_and_si128(isD1, _mm_set1_epi8(0x70)));
  const __m128i leads = _mm_or_si128(isD0, isD1);
  const __m128i values =
      _mm_or_si128(_mm_andnot_si128(leads, bytes), _mm_and_si128(leads, _mm_add_epi8(next, add)));
  alignas(16) char placed[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(placed), values);
  const unsigned kept = ~continuations;
  WriteKept(placed, kept & 0xFFu, write);
  WriteKept(placed + 8, (kept >> 8) & 0xFFu, write);
  return (d0 | d1) >> 15 != 0 ? 17 : 16;
}

}  // namespace

void RussianUtf8ToWin1251(std::string_view s, char*& write, DecodeRange decode, void* context) {
  // A stretch reads 17 bytes and writes up to 16; the result so far is never longer than
  // what was read, so every write stays within the room for s.size() bytes.
  std::size_t i = 0;
  while (i + 17 <= s.size()) {
    const std::size_t taken = StretchToWin1251(s.data() + i, write);
    if (taken > 0) {
      i += taken;
    } else {
      decode(s, i, i + 16, write, context);
    }
  }
  decode(s, i, s.size(), write, context);
}

}  // namespace sse2
#endif

}  // namespace kestro::simd
