#include "text/byte_pairs.hpp"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestro {

void BytePairSet::AddFirst(char first) {
  for (int b = 0; b < 256; ++b)
    Add(first, static_cast<char>(b));
}

void BytePairSet::AddLoneCarriageReturns() {
  for (int b = 0; b < 256; ++b) {
    if (b != '\n') Add('\r', static_cast<char>(b));
  }
}

bool BytePairSet::AnyIn(std::string_view line) const {
  if (line.empty()) return (Bit(kLineStart, kLineEnd) & 1u) != 0;
  std::uint64_t found = Bit(kLineStart, line.front()) | Bit(line.back(), kLineEnd);
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    found |= BitAt(line.data() + i);
  return (found & 1u) != 0;
}

BytePairFinder::BytePairFinder(const BytePairSet& pairs) : pairs_(pairs) {
  loneCarriageReturns_ = !pairs.Contains('\r', '\n');
  for (int b = 0; b < 256 && loneCarriageReturns_; ++b) {
    if (b != '\n') loneCarriageReturns_ = pairs.Contains('\r', static_cast<char>(b));
  }
  // The bytes that start a pair: the words of one second byte hold the bits of all 256
  // first bytes, so or-ing them over every second byte gives those bytes.
  std::array<std::uint64_t, 4> starts{};
  for (std::size_t word = 0; word < pairs.bits_.size(); ++word)
    starts[word % 4] |= pairs.bits_[word];
  stepwise_ = true;
  for (int a = 0; a < 256 && stepwise_; ++a) {
    const auto first = static_cast<char>(a);
    const bool starting = ((starts[static_cast<std::size_t>(a) / 64] >> (a % 64)) & 1u) != 0;
    if (!starting || first == ' ' || (first == '\r' && loneCarriageReturns_)) continue;
    if (leadCount_ == static_cast<int>(leads_.size())) {
      stepwise_ = false;
    } else {
      leads_[static_cast<std::size_t>(leadCount_++)] = first;
    }
  }
  // When every lead pairs with the same bytes and few are left out, a lead before one of
  // those is no place to look at.
  if (stepwise_ && leadCount_ > 0) {
    notAfterLeadsCount_ = 0;
    for (int b = 0; b < 256 && notAfterLeadsCount_ >= 0; ++b) {
      const auto second = static_cast<char>(b);
      const bool paired = pairs.Contains(leads_[0], second);
      for (int k = 1; k < leadCount_; ++k) {
        if (pairs.Contains(leads_[static_cast<std::size_t>(k)], second) != paired) {
          notAfterLeadsCount_ = -1;
        }
      }
      if (paired || notAfterLeadsCount_ < 0) continue;
      if (notAfterLeadsCount_ == static_cast<int>(notAfterLeads_.size())) {
        notAfterLeadsCount_ = -1;
      } else {
        notAfterLeads_[static_cast<std::size_t>(notAfterLeadsCount_++)] = second;
      }
    }
  }
  for (int b = 0; b < 256 && stepwise_; ++b) {
    const auto second = static_cast<char>(b);
    if (!pairs.Contains(' ', second)) continue;
    if (afterSpaceCount_ == static_cast<int>(afterSpace_.size())) {
      stepwise_ = false;
    } else {
      afterSpace_[static_cast<std::size_t>(afterSpaceCount_++)] = second;
    }
  }
}

std::size_t BytePairFinder::FindIn(std::string_view text) const {
  if (text.empty()) return std::string_view::npos;
  if (pairs_.Contains(BytePairSet::kLineStart, text.front())) return 0;
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(KESTRO_PLAIN_PAIR_FINDER)
  if (stepwise_) {
    __m128i leads[16];
    __m128i afterSpace[16];
    __m128i notAfterLeads[16];
    for (int k = 0; k < leadCount_; ++k)
      leads[k] = _mm_set1_epi8(leads_[static_cast<std::size_t>(k)]);
    for (int k = 0; k < notAfterLeadsCount_; ++k) {
      notAfterLeads[k] = _mm_set1_epi8(notAfterLeads_[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < afterSpaceCount_; ++k) {
      afterSpace[k] = _mm_set1_epi8(afterSpace_[static_cast<std::size_t>(k)]);
    }
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i cr = _mm_set1_epi8(loneCarriageReturns_ ? '\r' : ' ');  // never alone then
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 17 <= text.size(); i += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
      __m128i led = _mm_setzero_si128();
      for (int k = 0; k < leadCount_; ++k)
        led = _mm_or_si128(led, _mm_cmpeq_epi8(here, leads[k]));
      for (int k = 0; k < notAfterLeadsCount_; ++k) {
        led = _mm_andnot_si128(_mm_cmpeq_epi8(next, notAfterLeads[k]), led);
      }
      __m128i spaced = _mm_setzero_si128();
      for (int k = 0; k < afterSpaceCount_; ++k) {
        spaced = _mm_or_si128(spaced, _mm_cmpeq_epi8(next, afterSpace[k]));
      }
      spaced = _mm_and_si128(spaced, _mm_cmpeq_epi8(here, space));
      led = _mm_or_si128(led, _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
      // Places where a pair may start; the set tells.
      for (auto maybe = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(led, spaced)));
           maybe != 0; maybe &= maybe - 1) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(maybe));
        if (pairs_.Contains(text[at], text[at + 1])) return at;
      }
    }
  }
#endif
  return FindBytewise(text, i);
}

std::size_t BytePairFinder::FindBytewise(std::string_view text, std::size_t from) const {
  // Stretches of 64 pairs without a branch on the text; the hit is placed within the
  // stretch that has one.
  constexpr std::size_t kStretch = 64;
  const std::size_t pairs = text.size() - 1;
  for (std::size_t start = from; start < pairs; start += kStretch) {
    const std::size_t end = std::min(pairs, start + kStretch);
    std::uint64_t found = 0;
    for (std::size_t i = start; i < end; ++i)
      found |= pairs_.BitAt(text.data() + i);
    if ((found & 1u) == 0) continue;
    for (std::size_t i = start; i < end; ++i) {
      if ((pairs_.BitAt(text.data() + i) & 1u) != 0) return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace kestro
