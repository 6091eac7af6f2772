// Tests on the start of a subtitle line, shared by the cutting and the length test.
#pragma once

#include <string_view>

namespace kestro {

// The line begins with a space, or with "<b> ", "<i> ", "{y:b} " or "{y:i} " (any case).
[[nodiscard]] bool HasLeadingSpace(std::string_view line);

// The line begins with "-", or with "<b>-", "<i>-", "{y:b}-" or "{y:i}-" (any case).
[[nodiscard]] bool HasDialogDash(std::string_view line);

}  // namespace kestro
