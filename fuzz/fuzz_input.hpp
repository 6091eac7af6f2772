// Helpers for the fuzz targets: options taken from the first bytes, and checks that abort
// with a message so libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestro::fuzz {

// Reads small numbers off the front of the fuzzer's data; the rest is the text.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}

  int Number(int low, int high) {
    if (text_.empty()) return low;
    const int value = low + static_cast<unsigned char>(text_.front()) % (high - low + 1);
    text_.remove_prefix(1);
    return value;
  }
  bool Flag() { return Number(0, 1) == 1; }
  // A short piece of the data (up to `most` bytes).
  std::string_view Piece(std::size_t most) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(Number(0, 255)) % (most + 1), text_.size());
    const std::string_view piece = text_.substr(0, length);
    text_.remove_prefix(length);
    return piece;
  }
  [[nodiscard]] std::string_view Rest() const { return text_; }

 private:
  std::string_view text_;
};

inline void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

// The bytes of `s` without `dropped` ones.
inline std::string Without(std::string_view s, std::string_view dropped) {
  std::string kept;
  for (const char c : s) {
    if (dropped.find(c) == std::string_view::npos) kept.push_back(c);
  }
  return kept;
}

}  // namespace kestro::fuzz
