#include "cli/file_commands.hpp"

#include "cli/console_host.hpp"
#include "cli/exit_status.hpp"
#include "operations/frame.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

// A relative folder mask is taken from the current folder, never from the root that the
// directory run would make of a path without a separator.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == kPathSeparator) return path;
  const std::string folder = CurrentFolder();
  return folder.empty() ? path : JoinPath(folder, path);
}

int IndexOf(std::string_view mask, const auto& masks) {
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (FoldCase(masks[i]) == FoldCase(mask)) return static_cast<int>(i);
  }
  return -1;
}

// The state the window would hold for the command line's PATH.
ShellState StateFor(const CommandLine& line) {
  if (line.arguments.size() != 1) {
    throw UsageError(*line.command + " takes one PATH, not " +
                     std::to_string(line.arguments.size()));
  }
  if (line.fromPage || line.toPage) throw UsageError("--from and --to belong to convert");
  ShellState state;
  state.options = line.options;
  state.fileField = line.directory ? Absolute(line.arguments.front()) : line.arguments.front();
  state.outFileName = line.outPath.value_or(OutputPathFor(state.fileField));
  if (line.directory) {
    if (line.outPath) throw UsageError("--out does not go with --dir");
    const std::string mask = TextAfterLastChar(state.fileField, kPathSeparator);
    state.subExtIndex = IndexOf(mask, kSubExtMasks);
    if (state.subExtIndex < 0) {
      throw UsageError("with --dir, PATH ends in the mask *.txt or *.tx, not '" + mask + "'");
    }
    state.directoryMode = true;
  }
  if (line.mask) {
    state.outExtIndex = IndexOf(*line.mask, kOutExtMasks);
    if (state.outExtIndex < 0)
      throw UsageError("unknown mask '" + *line.mask + "' (such as *.len)");
  }
  return state;
}

}  // namespace

int RunAsWindowCommand(ShellCommand command, const CommandLine& line, CommandStreams streams) {
  ShellState state = StateFor(line);
  ConsoleHost host(streams.err);
  RunShellCommand(command, state, host);
  if (host.status()) streams.out << *host.status() << '\n';
  // A message, or a notice of a stop or of a file passed over, means part of the work
  // was not done.
  return host.shown() > 0 || host.noticed() > 0 ? kExitStoppedEarly : kExitCompleted;
}

int RenameOutCommand(const CommandLine& line, CommandStreams streams) {
  if (line.mask) throw UsageError("--mask belongs to delete");
  return RunAsWindowCommand(ShellCommand::kRenameOut, line, streams);
}

int DeleteCommand(const CommandLine& line, CommandStreams streams) {
  if (!line.mask) throw UsageError("delete needs --mask MASK, such as *.len");
  return RunAsWindowCommand(ShellCommand::kDelete, line, streams);
}

int AllInOneCommand(const CommandLine& line, CommandStreams streams) {
  if (line.mask) throw UsageError("--mask belongs to delete");
  return RunAsWindowCommand(ShellCommand::kAllInOne, line, streams);
}

}  // namespace kestro::cli
