// Scans for bytes and byte pairs, as kernels with a plain and a vector twin (see target.hpp).
// text/byte_search.hpp holds the routines the rest of the program calls.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/simd/target.hpp"

namespace kestro::simd {

namespace plain {

// The index of the first `first` directly followed by `second` in `s`, or npos.
[[nodiscard]] std::size_t FindPair(std::string_view s, char first, char second);
// How many times `c` occurs in `s`.
[[nodiscard]] std::size_t CountByte(std::string_view s, char c);
// The index of the first CR at or after `from` that no LF follows within `s` (a CR at the
// very end counts), or npos.
[[nodiscard]] std::size_t FindCrWithoutLf(std::string_view s, std::size_t from);

}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {

[[nodiscard]] std::size_t FindPair(std::string_view s, char first, char second);
[[nodiscard]] std::size_t CountByte(std::string_view s, char c);
[[nodiscard]] std::size_t FindCrWithoutLf(std::string_view s, std::size_t from);

}  // namespace sse2
#endif

}  // namespace kestro::simd
