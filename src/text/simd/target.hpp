// Which twin of each kernel in text/simd/ the program runs.
//
// Every kernel here comes twice: a plain one, always built, and one that runs 16 bytes a
// step with SSE2, built where the compiler targets SSE2. Both give the same result on every
// input (tests/text/simd_test.cpp and fuzz/fuzz_simd.cpp hold them to it). Other code calls
// `simd::fast::Name`; only this folder knows which twin that is. A vector twin stays only
// while it saves at least 15 % of some command's whole time on a large file: below that,
// its cost in code and testing is not worth it, and the routine goes back to plain code.
// Building with -DKESTRO_PLAIN_KERNELS runs the plain twins everywhere, for timing what the
// vector ones save.
#pragma once

namespace kestro::simd {

namespace plain {}

#if defined(__SSE2__) && !defined(KESTRO_PLAIN_KERNELS)
#define KESTRO_SSE2_KERNELS 1
namespace sse2 {}
namespace fast = sse2;
inline constexpr bool kVectorKernels = true;
#else
namespace fast = plain;
inline constexpr bool kVectorKernels = false;
#endif

}  // namespace kestro::simd
