// What the file-system services of each operating system share.
#pragma once

#include <string_view>

namespace kestro {

// Whether `name` matches `mask` ("*" any run, "?" any one byte), both folded already.
[[nodiscard]] bool MatchesFoldedMask(std::string_view name, std::string_view mask);

}  // namespace kestro
