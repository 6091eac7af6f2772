#include "text/byte_pairs.hpp"

#include <algorithm>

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

std::size_t BytePairFinder::FindIn(std::string_view text) const {
  if (text.empty()) return std::string_view::npos;
  if (pairs_.Contains(BytePairSet::kLineStart, text.front())) return 0;
  // Stretches of 64 pairs without a branch on the text; the hit is placed within the
  // stretch that has one.
  constexpr std::size_t kStretch = 64;
  const std::size_t pairs = text.size() - 1;
  for (std::size_t start = 0; start < pairs; start += kStretch) {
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
