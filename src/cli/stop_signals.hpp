// Stopping kestro-cli from outside (Ctrl-C, kill, a closed terminal) as the window's Stop
// does: the command ends at its next yield as a failed one does, so no private folder,
// unfinished output or log stays behind, and then the program dies of the signal.
#pragma once

namespace kestro::cli {

// Catches SIGINT, SIGTERM and SIGHUP for the rest of the run (without restarting reads, so
// a wait on standard input ends too), and ignores SIGPIPE: a write to a closed pipe fails
// as an error the program reports instead of killing it part way.
void CatchStopSignals();

// Throws OperationStopped when a stop signal came.
void ThrowIfStopSignalled();

// When a stop signal came: dies of it, as the signal would have killed the program.
void DieIfStopSignalled();

}  // namespace kestro::cli
