// UTF-8 Russian text to Windows-1251, a stretch at a time, as a kernel with a plain and a
// vector twin (see target.hpp). The converters of encoding/utf8.hpp are built on it.
#pragma once

#include <cstddef>

#include "text/simd/target.hpp"

namespace kestro::simd {

// Bytes a stretch reads: 16, and the one after them in case the 16th starts a letter.
inline constexpr std::size_t kRussianStretchRead = 17;
// Bytes a stretch may write at `write`, though it moves `write` on by only as many as it
// converts.
inline constexpr std::size_t kRussianStretchWrite = 16;

// Converts the 16 bytes at `p` when they hold only ASCII and the 64 letters А-я, whose
// Windows-1251 bytes follow from their second UTF-8 byte (D0 90-BF gives it plus 0x30,
// D1 80-8F plus 0x70); when the 16th byte starts a letter, the 17th ends it. Returns how
// many bytes it took (16 or 17) and moves `write` past the result; returns 0 and moves
// nothing when the stretch holds anything else, or a continuation byte follows it that no
// letter in it claims.
namespace plain {
[[nodiscard]] std::size_t RussianStretchToWin1251(const char* p, char*& write);
}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {
[[nodiscard]] std::size_t RussianStretchToWin1251(const char* p, char*& write);
}  // namespace sse2
#endif

}  // namespace kestro::simd
