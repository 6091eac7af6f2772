// What the file-system services of each operating system share.
#pragma once

#include <string_view>

namespace kestro {

// Whether `name` matches `mask` ("*" any run, "?" any one byte), both folded already.
[[nodiscard]] bool MatchesFoldedMask(std::string_view name, std::string_view mask);

// The running process's number, which tells apart the random names of two processes whose
// random devices start alike.
[[nodiscard]] unsigned ProcessNumber();

}  // namespace kestro
