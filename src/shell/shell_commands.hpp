// The commands of the main window, by mode, over the shell state: accepting a path, the
// directory-mode switch, the subtitle commands, rename and delete, and "All in One".
#pragma once

#include <string_view>

#include "operations/operation_host.hpp"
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

enum class ShellCommand {
  kToOneLine,
  kSetLength,
  kTestLength,
  kFixDelimiters,
  kCorrection,
  kRenameOut,
  kDelete,
  kAllInOne,
};

// Runs a command of the window in the current mode: on the field's path (interactive), or
// over its folder with the selected mask. Every command but the length test brings the
// out-file indicator up to date. File errors go on up to the caller.
void RunShellCommand(ShellCommand command, ShellState& state, OperationHost& host);

// "All in One": Fix delimiters, Text correction, Text to one line and Set length, each
// result put in place of the input. It never puts in place of an input a file that it did
// not write: in single-file mode an output already there stops it with "Output File
// Exist!!!"; in directory mode the entries whose output was already there, or is shared
// with another entry, are left alone (with a notice). A result that cannot take the input's
// place ends the chain for that input, with a notice.
void RunAllInOne(ShellState& state, OperationHost& host);

}  // namespace kestro
