// The exit statuses of kestro-cli, for the command files and for scripts.
#pragma once

namespace kestro::cli {

enum ExitStatus : int {
  kExitCompleted = 0,     // ran to its end
  kExitFileError = 1,     // a file or system error; its text went to stderr
  kExitUsageError = 2,    // a malformed command line
  kExitStoppedEarly = 3,  // stopped before doing its work (a guard, the extension gate, an
                          // input of the wrong kind, a result that could not replace its
                          // input), or a folder run passed a file over
};

}  // namespace kestro::cli
