// Counting the letters of Windows-1251 text by class, as a kernel with a plain and a vector
// twin (see target.hpp). CountLetterCases (text/strings.hpp) is the routine built on it.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/simd/target.hpp"

namespace kestro::simd {

// How many bytes of a text fall in each letter class of text/strings.hpp; the rest are
// other bytes.
struct LetterTally {
  std::size_t upperLatin = 0;
  std::size_t lowerLatin = 0;
  std::size_t upperCyrillic = 0;
  std::size_t lowerCyrillic = 0;

  friend bool operator==(const LetterTally&, const LetterTally&) = default;
};

namespace plain {
[[nodiscard]] LetterTally CountLetters(std::string_view s);
}  // namespace plain

#if KESTRO_SSE2_KERNELS
namespace sse2 {
[[nodiscard]] LetterTally CountLetters(std::string_view s);
}  // namespace sse2
#endif

}  // namespace kestro::simd
