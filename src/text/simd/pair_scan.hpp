// The search for the pairs of a BytePairSet, as a kernel with a plain and a vector twin (see
// target.hpp). text/byte_pairs.hpp holds BytePairFinder, which the program calls.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/byte_pairs.hpp"
#include "text/simd/pair_leads.hpp"
#include "text/simd/target.hpp"

namespace kestro::simd {

// The leads of `pairs`.
[[nodiscard]] PairLeads LeadsOf(const BytePairSet& pairs);

namespace plain {

// The index of the first byte of the first pair of `pairs` in `text`, from `from` on; npos
// when there is none. The last byte starts no pair.
[[nodiscard]] std::size_t FindPairOf(const BytePairSet& pairs, const PairLeads& leads,
                                     std::string_view text, std::size_t from);

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {

[[nodiscard]] std::size_t FindPairOf(const BytePairSet& pairs, const PairLeads& leads,
                                     std::string_view text, std::size_t from);

}  // namespace sse2
#endif

}  // namespace kestro::simd
