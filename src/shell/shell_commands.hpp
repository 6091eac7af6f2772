// The commands of the main window, by mode, over the shell state: accepting a path, the
// directory-mode switch, the subtitle commands, rename and delete, and "All in One".
#pragma once

#include <string_view>

#include "operations/operation_host.hpp"
#include "shell/command_table.hpp"
#include "shell/shell_state.hpp"

namespace kestro {

inline constexpr std::string_view kPathWrongMessage = "Path to File is Wrong!";
inline constexpr std::string_view kFileNotExistsMessage = "File not Exists!";

// Passes every action on to the window's host and keeps the shell state up to date with
// what the operations select: the output mask, CurrentExtension and the status text.
class StateHost final : public OperationHost {
 public:
  StateHost(ShellState& state, OperationHost& window) : state_(state), window_(window) {}

  void ShowMessage(std::string_view text) override { window_.ShowMessage(text); }
  void SetBusy(bool busy) override { window_.SetBusy(busy); }
  void Yield(std::uint64_t done, std::uint64_t total) override { window_.Yield(done, total); }
  void SetStatusText(std::string_view text) override;
  void SelectOutExt(std::string_view mask) override;
  void SetCurrentExtension(std::string_view extension) override;
  void Notice(std::string_view path, std::string_view reason) override {
    window_.Notice(path, reason);
  }
  void TellEncoding(std::string_view path, std::string_view encoding) override {
    window_.TellEncoding(path, encoding);
  }
  void Warn(std::string_view path, std::string_view text) override { window_.Warn(path, text); }
  LogWatcher* Watcher() override { return window_.Watcher(); }

 private:
  ShellState& state_;
  OperationHost& window_;
};

// The index of `mask` in the output masks, compared without regard to letter case; -1 if
// none is equal.
[[nodiscard]] int OutExtIndex(std::string_view mask);

// Accepts the file field's text as the path to work on: refuses an empty path or one that
// starts with a space ("Path to File is Wrong!") and a missing file ("File not Exists!");
// otherwise sets LastDir, CurrentExtension and OutFileName (in directory mode through the
// directory-mode switch) and updates the out-file indicator.
void OpenFilePath(ShellState& state, OperationHost& host);

// Directory mode on: the field becomes its folder joined with the mask of its extension
// (the first mask when the field is empty), and OutFileName follows. Off: "*.out" is
// selected among the output masks; the field and OutFileName stay.
void SwitchDirectoryMode(ShellState& state, bool on);

// The index of `mask` in the directory-mode masks, compared without regard to letter case;
// -1 if none is equal.
[[nodiscard]] int SubExtIndex(std::string_view mask);

// Runs a command of the window in the current mode (see CommandRow): on the files its row
// names in the state (interactive), or, in directory mode, over their folder. `conversion`
// is the code of kConvert. Every command that changes the output brings the out-file
// indicator up to date. File errors go on up to the caller.
void RunShellCommand(ShellCommand command, ShellState& state, OperationHost& host,
                     ConversionType conversion = 0);

}  // namespace kestro
