#include "text/simd/pair_scan.hpp"

#include <algorithm>
#include <cstdint>

#if KESTRO_SSE2_KERNELS
#include <emmintrin.h>
#endif

namespace kestro::simd {

PairLeads LeadsOf(const BytePairSet& pairs) {
  PairLeads found;
  // True only when CR pairs with all 255 bytes other than LF and not with LF; one missing pair
  // ends the loop with false, and CR is then listed as an ordinary lead.
  found.loneCarriageReturns = !pairs.Contains('\r', '\n');
  for (int b = 0; b < 256 && found.loneCarriageReturns; ++b) {
    if (b != '\n') found.loneCarriageReturns = pairs.Contains('\r', static_cast<char>(b));
  }
  bool fits = true;
  // A 17th byte for either list clears `fits`, which leaves the whole result unusable instead of
  // silently dropping a lead.
  const auto add = [&fits](std::array<char, 16>& bytes, int& count, char c) {
    if (count == static_cast<int>(bytes.size())) {
      fits = false;
    } else {
      bytes[static_cast<std::size_t>(count++)] = c;
    }
  };
  for (int a = 0; a < 256 && fits; ++a) {
    const auto first = static_cast<char>(a);
    // Space, and CR when it has its own test, take no slot among the 16 leads.
    if (first == ' ' || (first == '\r' && found.loneCarriageReturns)) continue;
    if (pairs.StartsAPair(first)) add(found.leads, found.leadCount, first);
  }
  for (int b = 0; b < 256 && fits; ++b) {
    if (pairs.Contains(' ', static_cast<char>(b))) {
      add(found.afterSpace, found.afterSpaceCount, static_cast<char>(b));
    }
  }
  // When every lead pairs with the same bytes and few are left out, a lead before one of
  // those is no place to look at.
  bool alike = found.leadCount > 0;
  // Collected apart, so a list cut short never reaches `found`. If "." and "," both pair with
  // everything but the ten digits, the digits are kept; if only one of them pairs with "5",
  // nothing is.
  PairLeads skipped;
  bool skipFits = true;
  for (int b = 0; b < 256 && alike && skipFits; ++b) {
    const auto second = static_cast<char>(b);
    const bool paired = pairs.Contains(found.leads[0], second);
    for (int k = 1; k < found.leadCount; ++k) {
      if (pairs.Contains(found.leads[static_cast<std::size_t>(k)], second) != paired) {
        alike = false;
      }
    }
    if (!paired) {
      if (skipped.notAfterLeadsCount == static_cast<int>(skipped.notAfterLeads.size())) {
        skipFits = false;
      } else {
        skipped.notAfterLeads[static_cast<std::size_t>(skipped.notAfterLeadsCount++)] = second;
      }
    }
  }
  if (alike && skipFits) {
    found.notAfterLeads = skipped.notAfterLeads;
    found.notAfterLeadsCount = skipped.notAfterLeadsCount;
  }
  found.usable = fits;
  return found;
}

namespace plain {

std::size_t FindPairOf(const BytePairSet& pairs, const PairLeads& /*leads*/, std::string_view text,
                       std::size_t from) {
  // Stretches of 64 pairs without a branch on the text; the hit is placed within the
  // stretch that has one.
  constexpr std::size_t kStretch = 64;
  // The guard keeps an empty text from wrapping round to a huge count. A text of 130 bytes has 129
  // pairs, searched as 64, 64 and 1.
  const std::size_t count = text.empty() ? 0 : text.size() - 1;
  for (std::size_t start = from; start < count; start += kStretch) {
    const std::size_t end = std::min(count, start + kStretch);
    std::uint64_t found = 0;
    for (std::size_t i = start; i < end; ++i)
      found |= pairs.BitAt(text.data() + i);
    // Only the lowest bit of BitAt answers; the bits above it may hold anything.
    if ((found & 1u) == 0) continue;
    for (std::size_t i = start; i < end; ++i) {
      if ((pairs.BitAt(text.data() + i) & 1u) != 0) return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {

std::size_t FindPairOf(const BytePairSet& pairs, const PairLeads& leads, std::string_view text,
                       std::size_t from) {
  std::size_t i = from;
  if (!leads.usable) return plain::FindPairOf(pairs, leads, text, i);
  __m128i leading[16];
  __m128i afterSpace[16];
  __m128i notAfterLeads[16];
  for (int k = 0; k < leads.leadCount; ++k)
    leading[k] = _mm_set1_epi8(leads.leads[static_cast<std::size_t>(k)]);
  for (int k = 0; k < leads.notAfterLeadsCount; ++k) {
    notAfterLeads[k] = _mm_set1_epi8(leads.notAfterLeads[static_cast<std::size_t>(k)]);
  }
  for (int k = 0; k < leads.afterSpaceCount; ++k) {
    afterSpace[k] = _mm_set1_epi8(leads.afterSpace[static_cast<std::size_t>(k)]);
  }
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i cr = _mm_set1_epi8(leads.loneCarriageReturns ? '\r' : ' ');  // never alone then
  const __m128i lf = _mm_set1_epi8('\n');
  // The places in the 16 bytes at `at` where a pair may start, as bits.
  const auto maybePairs = [&](std::size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    __m128i led = _mm_setzero_si128();
    for (int k = 0; k < leads.leadCount; ++k)
      led = _mm_or_si128(led, _mm_cmpeq_epi8(here, leading[k]));
    for (int k = 0; k < leads.notAfterLeadsCount; ++k)
      led = _mm_andnot_si128(_mm_cmpeq_epi8(next, notAfterLeads[k]), led);
    __m128i spaced = _mm_setzero_si128();
    for (int k = 0; k < leads.afterSpaceCount; ++k)
      spaced = _mm_or_si128(spaced, _mm_cmpeq_epi8(next, afterSpace[k]));
    spaced = _mm_and_si128(spaced, _mm_cmpeq_epi8(here, space));
    led = _mm_or_si128(led, _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(led, spaced)));
  };
  // The set tells which of the places hold a pair.
  const auto firstPair = [&](std::size_t at, unsigned maybe) {
    for (; maybe != 0; maybe &= maybe - 1) {
      const std::size_t pair = at + static_cast<std::size_t>(__builtin_ctz(maybe));
      if (pairs.Contains(text[pair], text[pair + 1])) return pair;
    }
    return std::string_view::npos;
  };
  for (; i + 17 <= text.size(); i += 16) {
    const std::size_t found = firstPair(i, maybePairs(i));
    if (found != std::string_view::npos) return found;
  }
  // The last places in one more step that ends with the text, over places already looked
  // at, which hold no pair: short texts (a subtitle's lines) spare the plain search.
  if (i > from && i + 1 < text.size())
    return firstPair(text.size() - 17, maybePairs(text.size() - 17));
  return plain::FindPairOf(pairs, leads, text, i);
}

}  // namespace sse2
#endif

}  // namespace kestro::simd
