/*
 * Carries out the window's commands on a ShellState, without touching a control. RunShellCommand
 * looks up the command's row and sends it either to the single files named in the state or, in
 * directory mode, over their folder. The operation talks to a StateHost, which records the output
 * mask, extension and status text in the state before passing them to the window. OpenFilePath and
 * SwitchDirectoryMode prepare the paths that the commands use later.
 */
#include "shell/shell_commands.hpp"

#include <string>

#include "platform/file_system.hpp"
#include "shell/directory_run.hpp"
#include "shell/output_files.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Both sides are case-folded, so "*.SRT" finds "*.srt", index 2 of the directory-mode masks.
int IndexOf(std::string_view mask, const auto& masks) {
  const std::string folded = FoldCase(mask);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (FoldCase(masks[i]) == folded) return static_cast<int>(i);
  }
  return -1;
}

// On the files the row names in the state, interactive.
void RunOnFile(const CommandRow& row, ShellState& state, OperationHost& host,
               ConversionType conversion) {
  OperationCall call{state.fileField, state.outFileName, /*interactive=*/true};
  if (row.files == CommandFiles::kSelectedKind) {
    // With no kind selected no file is named, and nothing is done.
    if (state.OutExtText().empty()) return;
    // Here the file worked on is the output path with its extension replaced by the selected
    // mask's, and no second file is named.
    call = {ReplaceFileExt(state.outFileName, state.OutExtText(), ExtReplacement::kMaskTail),
            {},
            /*interactive=*/true};
  }
  row.run({call, state.options, conversion}, host);
}

void RunOverFolder(const CommandRow& row, ShellState& state, OperationHost& host) {
  if (row.files == CommandFiles::kInput) {
    ProcessDirectory(state, state.fileField, state.SubExtText(), row, host);
  } else if (!state.OutExtText().empty()) {
    ProcessDirectory(state, state.outFileName, state.OutExtText(), row, host);
  }
}

}  // namespace

void StateHost::SetStatusText(std::string_view text) {
  state_.statusText = text;
  window_.SetStatusText(text);
}

void StateHost::SelectOutExt(std::string_view mask) {
  state_.outExtIndex = OutExtIndex(mask);
  window_.SelectOutExt(mask);
}

void StateHost::SetCurrentExtension(std::string_view extension) {
  state_.currentExtension = extension;
  window_.SetCurrentExtension(extension);
}

int OutExtIndex(std::string_view mask) {
  return IndexOf(mask, kOutExtMasks);
}

int SubExtIndex(std::string_view mask) {
  return IndexOf(mask, kSubExtMasks);
}

void OpenFilePath(ShellState& state, OperationHost& host) {
  const std::string& path = state.fileField;
  if (path.empty() || path.front() == ' ') {
    host.ShowMessage(kPathWrongMessage);
    return;
  }
  if (!FileExists(path)) {
    host.ShowMessage(kFileNotExistsMessage);
    return;
  }
  state.lastDir = TextBeforeLastChar(path, kPathSeparator);
  state.currentExtension = ExtractExt(path);
  if (state.directoryMode) {
    // With the mode already on, switching it on again turns the newly accepted file into its
    // folder's mask and sets the output path from that.
    SwitchDirectoryMode(state, true);
  } else {
    state.outFileName = OutputPathFor(path);
  }
  UpdateOutFileIndicator(state);
}

void SwitchDirectoryMode(ShellState& state, bool on) {
  state.directoryMode = on;
  if (!on) {
    state.outExtIndex = OutExtIndex(MaskFor(kOutputExtension));
    return;
  }
  if (state.fileField.empty()) {
    state.subExtIndex = 0;
    return;
  }
  state.currentExtension = ExtractExt(state.fileField);
  state.subExtIndex = SubExtIndex("*." + state.currentExtension);
  state.fileField =
      JoinPath(TextBeforeLastChar(state.fileField, kPathSeparator), state.SubExtText());
  state.outFileName = OutputPathFor(state.fileField);
}

void RunShellCommand(ShellCommand command, ShellState& state, OperationHost& window,
                     ConversionType conversion) {
  StateHost host(state, window);
  const CommandRow& row = CommandRowOf(command);
  if (state.directoryMode && row.overFolder) {
    RunOverFolder(row, state, host);
  } else {
    RunOnFile(row, state, host, conversion);
  }
  // An exception from the operation skips this update and goes on to the caller.
  if (row.changesOutput) UpdateOutFileIndicator(state);
}

}  // namespace kestro
