/*
 * Fills and queries a bitmap with one bit for each of the 65536 byte pairs. Fill the set before
 * building a BytePairFinder, which keeps its own copy and works out the leads once.
 */
#include "text/byte_pairs.hpp"

#include <algorithm>

#include "text/simd/pair_scan.hpp"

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
  // BitAt leaves other pairs' bits above bit 0; they gather in `found` too, and the final mask
  // drops them.
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    found |= BitAt(line.data() + i);
  return (found & 1u) != 0;
}

bool BytePairSet::StartsAPair(char first) const {
  // The words of one second byte hold the bits of all 256 first bytes.
  const auto a = static_cast<unsigned char>(first);
  // For 'A' (65) this tests bit 1 of words 1, 5, 9 and so on, four words per second byte.
  for (std::size_t word = a / 64; word < bits_.size(); word += 4) {
    if (((bits_[word] >> (a % 64)) & 1u) != 0) return true;
  }
  return false;
}

BytePairFinder::BytePairFinder(const BytePairSet& pairs)
    : pairs_(pairs), leads_(simd::LeadsOf(pairs)) {}

std::size_t BytePairFinder::FindIn(std::string_view text) const {
  if (text.empty()) return std::string_view::npos;
  if (pairs_.Contains(BytePairSet::kLineStart, text.front())) return 0;
  return simd::fast::FindPairOf(pairs_, leads_, text, 0);
}

}  // namespace kestro
