#include "shell/shell_commands.hpp"

#include <set>
#include <string>

#include "operations/delimiters_fix.hpp"
#include "operations/length_warnings.hpp"
#include "operations/line_cut.hpp"
#include "operations/path_guards.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"
#include "platform/file_system.hpp"
#include "shell/directory_run.hpp"
#include "shell/output_files.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

int IndexOf(std::string_view mask, const auto& masks) {
  const std::string folded = FoldCase(mask);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (FoldCase(masks[i]) == folded) return static_cast<int>(i);
  }
  return -1;
}

DirectoryCode CodeOf(ShellCommand command) {
  switch (command) {
    case ShellCommand::kToOneLine:
      return DirectoryCode::kToOneLine;
    case ShellCommand::kSetLength:
      return DirectoryCode::kSetLength;
    case ShellCommand::kTestLength:
      return DirectoryCode::kTestLength;
    case ShellCommand::kFixDelimiters:
      return DirectoryCode::kFixDelimiters;
    case ShellCommand::kCorrection:
      return DirectoryCode::kCorrection;
    case ShellCommand::kRenameOut:
      return DirectoryCode::kRenameOut;
    case ShellCommand::kDelete:
    case ShellCommand::kAllInOne:
      break;
  }
  return DirectoryCode::kDelete;
}

void RunOnFile(ShellCommand command, ShellState& state, OperationHost& host) {
  const OperationCall call{state.fileField, state.outFileName, /*interactive=*/true};
  const ProcessingOptions& options = state.options;
  switch (command) {
    case ShellCommand::kToOneLine:
      TextToOneLine(call, options, host);
      break;
    case ShellCommand::kSetLength:
      TextLineCut(call, options, host);
      break;
    case ShellCommand::kTestLength:
      TextLineTest(call, options, host);
      break;
    case ShellCommand::kFixDelimiters:
      TextDelimitersFix(call, FixMode::kFixAround, options, host);
      break;
    case ShellCommand::kCorrection:
      SubtitlesCorrection(call, options, host);
      break;
    case ShellCommand::kRenameOut:
      RenameOutFile(state.outFileName, state.fileField, true, host);
      break;
    case ShellCommand::kDelete:
      // With no mask selected nothing is named, and nothing is deleted.
      if (!state.OutExtText().empty()) {
        RemoveFile(ReplaceFileExt(state.outFileName, state.OutExtText(), 3), true, host);
      }
      break;
    case ShellCommand::kAllInOne:  // runs on its own, in either mode
      break;
  }
}

// The chain's steps: each operation, then its output put in place of the input.
constexpr DirectoryCode kChain[] = {DirectoryCode::kFixDelimiters, DirectoryCode::kCorrection,
                                    DirectoryCode::kToOneLine, DirectoryCode::kSetLength};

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
  state.subExtIndex = IndexOf("*." + state.currentExtension, kSubExtMasks);
  state.fileField =
      JoinPath(TextBeforeLastChar(state.fileField, kPathSeparator), state.SubExtText());
  state.outFileName = OutputPathFor(state.fileField);
}

void RunShellCommand(ShellCommand command, ShellState& state, OperationHost& window) {
  StateHost host(state, window);
  if (command == ShellCommand::kAllInOne) {
    RunAllInOne(state, host);
  } else if (!state.directoryMode) {
    RunOnFile(command, state, host);
  } else if (command == ShellCommand::kDelete) {
    if (!state.OutExtText().empty()) {
      ProcessDirectory(state, state.outFileName, state.OutExtText(), DirectoryCode::kDelete, host);
    }
  } else {
    ProcessDirectory(state, state.fileField, state.SubExtText(), CodeOf(command), host);
  }
  if (command != ShellCommand::kTestLength) UpdateOutFileIndicator(state);
}

void RunAllInOne(ShellState& state, OperationHost& host) {
  const ProcessingOptions& options = state.options;
  if (!state.directoryMode) {
    const std::string& input = state.fileField;
    const std::string& output = state.outFileName;
    if (FileExists(output)) {
      host.ShowMessage(kOutputFileExistMessage);
      return;
    }
    // The paths and the extension are the same for every step: a stop there is told once.
    if (!InputPathIsUsable(input, &output, host)) return;
    if (!HasSupportedExtension(input)) {
      host.Notice(input, kUnsupportedInputReason);
      return;
    }
    const OperationCall call{input, output, /*interactive=*/false};
    const OperationStep steps[] = {TextDelimitersFixStep(FixMode::kFixAround),
                                   SubtitlesCorrectionStep(), TextToOneLineStep(),
                                   TextLineCutStep(options)};
    // Only a result the chain wrote takes the input's place.
    if (RunOperationChain(steps, call, options, host) == OperationOutcome::kCompleted) {
      RenameOutFile(output, input, false, host);
    }
  } else {
    // The entries whose output is already there sit out the whole chain, and so do those
    // that share their output with another entry.
    const std::string folder = DirectoryFolder(state.fileField);
    const std::vector<FolderEntry> entries =
        ListMatchingEntries(DirectoryPattern(folder, state.SubExtText()));
    std::set<std::string> passOver;
    for (const FolderEntry& entry : entries) {
      const std::string out = EntryPaths(folder, entry.name).out;
      if (FileExists(out)) {
        passOver.insert(entry.name);
        host.Notice(JoinPath(folder, entry.name), "passed over: its output file is there already");
      }
    }
    passOver.merge(PassOverSharedOutputs(folder, entries, passOver, host));
    for (const DirectoryCode step : kChain) {
      ProcessDirectory(state, state.fileField, state.SubExtText(), step, host, passOver);
      // An entry whose result could not take its place leaves the chain.
      passOver.merge(ProcessDirectory(state, state.fileField, state.SubExtText(),
                                      DirectoryCode::kRenameOut, host, passOver));
    }
  }
  UpdateOutFileIndicator(state);
}

}  // namespace kestro
