// UTF-8 Russian text to Windows-1251, as a kernel with a plain and a vector twin (see
// target.hpp). The converters of encoding/utf8.hpp are built on it.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/simd/target.hpp"

namespace kestro::simd {

// The caller's converter, which knows the code page: converts the UTF-8 sequences of `s`
// that start in [from, to) from `write` on, and moves both on; `from` ends after the last
// of them, which may reach past `to`. `context` is the caller's, passed on as it is.
using DecodeRange = void (*)(std::string_view s, std::size_t& from, std::size_t to, char*& write,
                             void* context);

// Converts all of `s` from `write` on through `decode`, and moves `write` past the result.
// The vector twin takes stretches of 16 bytes that hold only ASCII and the 64 letters А-я
// whole, with what their UTF-8 tells (D0 90-BF is the second byte plus 0x30, D1 80-8F plus
// 0x70); that is what `decode` must give for them. `decode` may write at most a byte for
// every byte it takes, and there must be room for s.size() bytes at `write`.
namespace plain {
void RussianUtf8ToWin1251(std::string_view s, char*& write, DecodeRange decode,
                          void* context = nullptr);
}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {
void RussianUtf8ToWin1251(std::string_view s, char*& write, DecodeRange decode,
                          void* context = nullptr);
}  // namespace sse2
#endif

}  // namespace kestro::simd
