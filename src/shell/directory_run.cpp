#include "shell/directory_run.hpp"

#include <map>

#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {

std::string DirectoryFolder(std::string_view path) {
  return TextBeforeLastChar(path, kPathSeparator);
}

std::string DirectoryPattern(std::string_view folder, std::string_view mask) {
  std::string pattern(folder);
  pattern.push_back(kPathSeparator);
  pattern.append(mask);
#ifdef _WIN32
  // A UNC share (\\server\share) keeps the two separators it starts with.
  if (pattern.starts_with("\\\\"))
    return kPathSeparator + CollapseCharRuns(pattern, kPathSeparator);
#endif
  return CollapseCharRuns(pattern, kPathSeparator);
}

DirectoryEntryPaths EntryPaths(std::string_view folder, std::string_view name) {
  return {JoinPath(folder, name), JoinPath(folder, OutputPathFor(name))};
}

std::set<std::string> PassOverSharedOutputs(std::string_view folder,
                                            const std::vector<FolderEntry>& entries,
                                            const std::set<std::string>& passOver,
                                            OperationHost& host) {
  std::map<std::string, std::string> firstByOutput;
  std::set<std::string> shared;
  for (const FolderEntry& entry : entries) {
    // A name too short to derive an output from has none to share.
    // Folders make no output; a name too short to derive one from has none to share.
    if (entry.isFolder || passOver.count(entry.name) != 0 || OutputPathFor(entry.name).empty()) {
      continue;
    }
    const auto [first, isNew] =
        firstByOutput.emplace(EntryPaths(folder, entry.name).out, entry.name);
    if (isNew) continue;
    shared.insert(entry.name);
    host.Notice(JoinPath(folder, entry.name),
                "passed over: its output and logs would be those of " + first->second);
  }
  return shared;
}

std::set<std::string> ProcessDirectory(ShellState& state, std::string_view path,
                                       std::string_view mask, const CommandRow& command,
                                       OperationHost& host, const std::set<std::string>& passOver) {
  std::set<std::string> refused;
  if (path.empty()) return refused;
  const std::string folder = DirectoryFolder(path);
  state.statusIndicatorText.clear();
  state.statusIndicatorShown = true;
  const std::vector<FolderEntry> entries = ListMatchingEntries(DirectoryPattern(folder, mask));
  if (entries.empty() && !IsReadableFolder(folder))
    host.Notice(folder, "no folder that can be read");
  state.statusIndicatorText = "Finding " + std::string(mask);
  std::set<std::string> leftAlone = passOver;
  // Only inputs have outputs to share.
  if (command.files == CommandFiles::kInput)
    leftAlone.merge(PassOverSharedOutputs(folder, entries, passOver, host));

  const ProcessingOptions& options = state.options;
  for (const FolderEntry& entry : entries) {
    state.statusIndicatorText = entry.name;
    // A folder that matches the mask is no file to work on (every action would pass it
    // over at its existence test), and needs no word.
    if (entry.isFolder || leftAlone.count(entry.name) != 0) continue;
    const DirectoryEntryPaths paths = EntryPaths(folder, entry.name);
    const OperationCall call{paths.in, paths.out, /*interactive=*/false};
    if (command.run({call, options}, host) == CommandResult::kNotReplaced) {
      refused.insert(entry.name);
    }
  }
  state.statusIndicatorShown = false;
  return refused;
}

}  // namespace kestro
