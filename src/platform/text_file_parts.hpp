// What the text file reader and writer of each operating system share.
#pragma once

#include <cstddef>

namespace kestro {

// The size of a reader's or writer's buffer, whose blocks are kept for the next files.
inline constexpr std::size_t kTextFileBufferSize = std::size_t{1} << 18;

}  // namespace kestro
