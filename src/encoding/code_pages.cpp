/*
 * Finds the byte for a code point in one of five Cyrillic code pages: the upper halves are sorted
 * by code point at compile time and searched by bisection, while codes below 0x80 stand for
 * themselves.
 */
#include "encoding/code_pages.hpp"

#include <algorithm>
#include <utility>

namespace kestro {
namespace {

// The upper half of one page as (code point, byte) pairs sorted by code point.
using ReverseHalf = std::array<std::pair<std::uint16_t, unsigned char>, 128>;

constexpr ReverseHalf MakeReverseHalf(int page) {
  ReverseHalf half{};
  for (int i = 0; i < 128; ++i)
    half[i] = {kCodePageUpperHalves[page][i], static_cast<unsigned char>(0x80 + i)};
  std::sort(half.begin(), half.end());
  return half;
}

constexpr std::array<ReverseHalf, kCyrillicCodePageCount> kReverseHalves = {
    MakeReverseHalf(0), MakeReverseHalf(1), MakeReverseHalf(2), MakeReverseHalf(3),
    MakeReverseHalf(4)};

}  // namespace

int CodePointToCodePage(CyrillicCodePage page, int codePoint) {
  if (codePoint >= 0 && codePoint < 0x80) return codePoint;
  // Larger values must go before the cast to 16 bits, which would turn 0x10041 into 0x41.
  if (codePoint <= 0 || codePoint > 0xFFFF) return -1;
  const ReverseHalf& half = kReverseHalves[static_cast<int>(page)];
  const auto found = std::lower_bound(
      half.begin(), half.end(),
      std::pair{static_cast<std::uint16_t>(codePoint), static_cast<unsigned char>(0)});
  // The search stops at the first entry not below the code point, which may be a greater one, so
  // equality is checked.
  if (found == half.end() || found->first != codePoint) return -1;
  return found->second;
}

}  // namespace kestro
