// A set of bytes given as a text whose bytes are the members ("the delimiters ,!?").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestro {

class ByteSet {
 public:
  // Implicit, so a set can be passed as its text; build it once where it is used per line.
  ByteSet(std::string_view members) {  // NOLINT(google-explicit-constructor)
    for (const char c : members)
      has_[static_cast<unsigned char>(c)] = true;
  }

  ByteSet(const std::string& members) : ByteSet(std::string_view(members)) {}  // NOLINT
  ByteSet(const char* members) : ByteSet(std::string_view(members)) {}         // NOLINT

  [[nodiscard]] bool Contains(char c) const { return has_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> has_{};
};

}  // namespace kestro
