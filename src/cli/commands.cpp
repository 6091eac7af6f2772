#include "cli/commands.hpp"

namespace kestro::cli {

std::span<const Command> Commands() {
  // The subtitle operations and conversions register here as they arrive.
  return {};
}

}  // namespace kestro::cli
