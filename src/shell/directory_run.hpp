// Directory mode: one command over every file of a folder that matches a mask.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "operations/operation_host.hpp"
#include "platform/file_system.hpp"
#include "shell/command_table.hpp"
#include "shell/shell_state.hpp"

namespace kestro {

// Runs `command` on every entry of the folder of `path` (up to its last separator) that
// matches `mask`, in byte order of the names and without regard to letter case, not
// interactive: each entry is the command's input, its output beside it. The list is
// complete before the first action, so files the run makes are not visited. Entries named
// in `passOver` are left alone, and so is every entry whose output (and so its logs)
// another entry of the run has already (see PassOverSharedOutputs). The directory-run
// indicator shows each name and is hidden at the end (it stays when a file error ends the
// run). Returns the entries whose output could not be put in their place
// (CommandResult::kNotReplaced).
std::set<std::string> ProcessDirectory(ShellState& state, std::string_view path,
                                       std::string_view mask, const CommandRow& command,
                                       OperationHost& host,
                                       const std::set<std::string>& passOver = {});

// The entries of `names` (in the order of the run) that share the output name of an earlier
// entry, such as "a.Txt" after "a.TXT": both would write "a.out" and the same logs, and one's
// output could replace the other. Each is told to the host as a notice naming both; entries
// in `passOver` take no part.
[[nodiscard]] std::set<std::string> PassOverSharedOutputs(std::string_view folder,
                                                          const std::vector<FolderEntry>& entries,
                                                          const std::set<std::string>& passOver,
                                                          OperationHost& host);

// The folder, search pattern and per-entry paths of a directory run.
struct DirectoryEntryPaths {
  std::string in;   // the folder joined with the name
  std::string out;  // the folder joined with the name's extension replaced by "out"
};
[[nodiscard]] std::string DirectoryFolder(std::string_view path);
[[nodiscard]] std::string DirectoryPattern(std::string_view folder, std::string_view mask);
[[nodiscard]] DirectoryEntryPaths EntryPaths(std::string_view folder, std::string_view name);

}  // namespace kestro
