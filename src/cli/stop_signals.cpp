/*
 * Notes a stop signal in one flag and leaves acting on it to ordinary code: the handler stores the
 * number, ThrowIfStopSignalled() unwinds from there, and DieIfStopSignalled() ends the process.
 */
#include "cli/stop_signals.hpp"

#include <csignal>

#include "operations/operation_host.hpp"

namespace kestro::cli {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
  stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void ThrowIfStopSignalled() {
  if (stopSignal != 0) throw OperationStopped();
}

void DieIfStopSignalled() {
  const int signal = stopSignal;
  if (signal == 0) return;
  // The default action must be back first, or raise() would just call the handler again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace kestro::cli
