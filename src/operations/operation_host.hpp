// What a file command does to the window that runs it, and how the command ended.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace kestro {

class LogWatcher;

inline constexpr std::string_view kOutputFileExistMessage = "Output File Exist!!!";
inline constexpr std::string_view kNotSupportExtensionMessage = "Not Support File extension: ";

// Everything an operation does to the window that runs it. A run without a window may do
// nothing for every action.
class OperationHost {
 public:
  virtual ~OperationHost() = default;
  // A modal message with an OK button. Operations call it only when interactive.
  virtual void ShowMessage(std::string_view text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // Handles the window's waiting events once. `done` of `total` input bytes are read.
  virtual void Yield(std::uint64_t done, std::uint64_t total) = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  // Selects `mask` among the output masks, naming the log just written.
  virtual void SelectOutExt(std::string_view mask) = 0;
  virtual void SetCurrentExtension(std::string_view extension) = 0;
  // Why a command stopped, or passed a file over, where no message was shown: the guards
  // that stop without a word, the stops of runs that are not interactive, and the files a
  // folder run leaves alone. The window shows nothing for it; the command line prints it.
  virtual void Notice(std::string_view /*path*/, std::string_view /*reason*/) {}
  // The encoding `path` was read in, and its output and log written in: "UTF-8 with BOM".
  virtual void TellEncoding(std::string_view /*path*/, std::string_view /*encoding*/) {}
  // What the user should know of a command that did its work all the same: bytes that were
  // no text, characters that had no form in the output. The window shows it in its status
  // bar; the command line prints it.
  virtual void Warn(std::string_view /*path*/, std::string_view /*text*/) {}
  // Who sees the entries of the logs a command saves as they are made; none by default.
  [[nodiscard]] virtual LogWatcher* Watcher() { return nullptr; }
};

// What a host's Yield throws when the user stops the running command. The command ends as
// a failed one does: no unfinished output or log stays, and the input is as it was.
class OperationStopped : public std::runtime_error {
 public:
  OperationStopped() : std::runtime_error("Stopped") {}
};

class SilentHost final : public OperationHost {
 public:
  void ShowMessage(std::string_view) override {}
  void SetBusy(bool) override {}
  void Yield(std::uint64_t, std::uint64_t) override {}
  void SetStatusText(std::string_view) override {}
  void SelectOutExt(std::string_view) override {}
  void SetCurrentExtension(std::string_view) override {}
};

// Keeps the busy cursor on for the life of the scope, also when an error leaves it.
class BusyScope {
 public:
  explicit BusyScope(OperationHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  OperationHost& host_;
};

// How a call ended; the window ignores it, the command line turns it into an exit status.
enum class OperationOutcome {
  kCompleted,
  kStoppedAtGuard,
  kRejectedExtension,
  kNothingWritten,   // the input was not of the kind the command works on; no output
  kNothingToChange,  // ran to its end and changed nothing, so it kept no output
};

}  // namespace kestro
