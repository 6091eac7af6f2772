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
  kExitFoundErrors = 4,   // with --strict: did its work, and its log holds errors
};

// How bad a status is, for a run over several files: an error, then a usage error, then a
// file not worked on, then one whose log holds errors, then done.
[[nodiscard]] constexpr int SeverityOf(int status) {
  switch (status) {
    case kExitCompleted:
      return 0;
    case kExitFoundErrors:
      return 1;
    case kExitStoppedEarly:
      return 2;
    case kExitUsageError:
      return 3;
    default:
      return 4;  // kExitFileError, and anything unknown
  }
}

// The worse of two statuses.
[[nodiscard]] constexpr int WorseStatus(int a, int b) {
  return SeverityOf(b) > SeverityOf(a) ? b : a;
}

}  // namespace kestro::cli
