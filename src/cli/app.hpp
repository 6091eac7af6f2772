// kestro-cli: the subtitle commands without a window, for scripts and batches.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kestro::cli {

// The exit statuses of every command.
enum ExitStatus : int {
  kExitCompleted = 0,     // ran to its end
  kExitFileError = 1,     // a file or system error; its text went to stderr
  kExitUsageError = 2,    // a malformed command line
  kExitStoppedEarly = 3,  // stopped before doing its work (a guard, the extension gate, an
                          // input of the wrong kind, a result that could not replace its
                          // input), or a folder run passed a file over
};

// Runs the command line `args` (without the program name); results go to `out`, messages
// and errors to `err`, one line each.
int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace kestro::cli
