// Stopping kestro-cli on Windows: Ctrl-C, Ctrl-Break and a closed console window come to a
// console control handler (on a thread of its own) in place of signals.
#include "platform/win32.hpp"

#include <atomic>

#include "cli/stop_signals.hpp"
#include "operations/operation_host.hpp"

namespace kestro::cli {
namespace {

std::atomic<bool> stopAsked{false};
std::atomic<bool> runEnded{false};

BOOL WINAPI NoteStop(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      stopAsked = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Windows ends the program when this returns: the run gets a few seconds to clean up.
      stopAsked = true;
      for (int i = 0; i < 40 && !runEnded; ++i)
        ::Sleep(100);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchStopSignals() {
  ::SetConsoleCtrlHandler(NoteStop, TRUE);
}

void ThrowIfStopSignalled() {
  if (stopAsked) throw OperationStopped();
}

void DieIfStopSignalled() {
  runEnded = true;
  // The status a console program stopped by Ctrl-C ends with.
  if (stopAsked) ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

}  // namespace kestro::cli
