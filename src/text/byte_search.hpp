// Searches over bytes, for the scans that every line of a file goes through. The pair
// searches and the count run 16 bytes a step where the processor allows (text/simd/).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestro {

// The first `c` in [begin, end), or nullptr. Inline, so a line read costs no call of ours
// on top of memchr.
[[nodiscard]] inline const char* FindByte(const char* begin, const char* end, char c) {
  if (begin >= end) return nullptr;
  return static_cast<const char*>(std::memchr(begin, c, static_cast<std::size_t>(end - begin)));
}

// The index of the first `first` directly followed by `second` in `s`, or npos:
// FindPair("a  b", ' ', ' ') == 1.
[[nodiscard]] std::size_t FindPair(std::string_view s, char first, char second);

// How many times `c` occurs in `s`.
[[nodiscard]] std::size_t CountByte(std::string_view s, char c);

// The index of the first CR at or after `from` that no LF follows within `s` (a CR at the
// very end counts), or npos: where a text stops having CR LF line ends.
[[nodiscard]] std::size_t FindCrWithoutLf(std::string_view s, std::size_t from);

// The places of `c` in the first 64 bytes of `s` (all of it when shorter): bit i set when
// s[i] == c.
[[nodiscard]] std::uint64_t ByteMask(std::string_view s, char c);

// Finds `c` again and again through one text, 64 bytes a step: where the finds lie close
// together, as line ends do, each costs a bit scan instead of a call of memchr.
//
//   ByteFinder lf(text, '\n');
//   for (std::size_t at = lf.FindFrom(0); at != npos; at = lf.FindFrom(at + 1)) ...
class ByteFinder {
 public:
  ByteFinder() = default;
  ByteFinder(std::string_view text, char c) : text_(text), c_(c) {}

  // The index of the first `c` at or after `from`, or npos.
  [[nodiscard]] std::size_t FindFrom(std::size_t from) {
    if (from >= text_.size()) return std::string_view::npos;
    const std::size_t block = from & ~std::size_t{63};
    if (block != block_) {
      block_ = block;
      mask_ = ByteMask(text_.substr(block), c_);
    }
    std::uint64_t bits = mask_ & (~std::uint64_t{0} << (from - block));
    while (bits == 0) {
      block_ += 64;
      if (block_ >= text_.size()) {
        block_ = kNoBlock;
        return std::string_view::npos;
      }
      mask_ = ByteMask(text_.substr(block_), c_);
      bits = mask_;
    }
    return block_ + static_cast<std::size_t>(std::countr_zero(bits));
  }

 private:
  static constexpr std::size_t kNoBlock = std::string_view::npos;

  std::string_view text_;
  char c_ = 0;
  std::size_t block_ = kNoBlock;  // the 64 bytes whose places mask_ holds
  std::uint64_t mask_ = 0;
};

}  // namespace kestro
