// Sets of two-byte sequences, for telling at a glance whether text holds anything an
// operation would change.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/simd/pair_leads.hpp"

namespace kestro {

// Pairs of neighbouring bytes. A line is looked at as if it stood in a file with CR LF
// line ends: kLineStart before its first byte and kLineEnd after its last, so "a line
// that starts with a space" is the pair (kLineStart, ' ') and "one that ends with it"
// (' ', kLineEnd).
class BytePairSet {
 public:
  static constexpr char kLineStart = '\n';
  static constexpr char kLineEnd = '\r';

  void Add(char first, char second) {
    const unsigned index = Index(first, second);
    bits_[index >> 6] |= std::uint64_t{1} << (index & 63u);
  }
  // Every pair that starts with `first`: the byte anywhere.
  void AddFirst(char first);
  // A CR with anything but an LF after it: a line end the file does not write as CR LF.
  void AddLoneCarriageReturns();

  [[nodiscard]] bool Contains(char first, char second) const {
    const unsigned index = Index(first, second);
    return ((bits_[index >> 6] >> (index & 63u)) & 1u) != 0;
  }

  // Whether `line` (without its line end) holds a pair of the set, counting kLineStart
  // before it and kLineEnd after it. One pass without a branch on the text.
  [[nodiscard]] bool AnyIn(std::string_view line) const;

  // Whether some pair of the set starts with `first`.
  [[nodiscard]] bool StartsAPair(char first) const;

  // The pair bit of the two bytes at `p`, as bit 0: the lookup of a search.
  [[nodiscard]] std::uint64_t BitAt(const char* p) const {
    std::uint16_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
      word = static_cast<std::uint16_t>((word >> 8) | (word << 8));
    return bits_[word >> 6] >> (word & 63u);
  }

 private:
  // The second byte high: two bytes loaded as one little-endian word give the index.
  static unsigned Index(char first, char second) {
    return (static_cast<unsigned>(static_cast<unsigned char>(second)) << 8) |
           static_cast<unsigned char>(first);
  }
  [[nodiscard]] std::uint64_t Bit(char first, char second) const {
    const unsigned index = Index(first, second);
    return bits_[index >> 6] >> (index & 63u);  // the pair's bit as bit 0
  }

  std::array<std::uint64_t, 1024> bits_{};
};

// Finds the pairs of a set in text that starts a line. When few bytes mark where a pair
// may start (see simd::PairLeads), it goes 16 bytes a step and looks the set up only there;
// other sets it searches in stretches of 64 pairs without a branch on the text.
class BytePairFinder {
 public:
  explicit BytePairFinder(const BytePairSet& pairs);

  // The index of the first byte of the first pair of the set in `text` (kLineStart counts
  // as the byte before it, so a hit there is index 0); npos when there is none. The last
  // byte starts no pair: what follows it is unknown.
  [[nodiscard]] std::size_t FindIn(std::string_view text) const;

 private:
  BytePairSet pairs_;
  simd::PairLeads leads_;
};

}  // namespace kestro
