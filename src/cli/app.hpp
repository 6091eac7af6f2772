// kestro-cli: the subtitle commands without a window, for scripts and batches.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/exit_status.hpp"
#include "cli/path_runs.hpp"

namespace kestro::cli {

// Runs the command line `args` (without the program name); results go to `out`, messages
// and errors to `err`, one line each.
int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
        const RunEnvironment& environment = {});

}  // namespace kestro::cli
