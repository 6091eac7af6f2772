#include "cli/file_commands.hpp"

#include "cli/console_host.hpp"
#include "cli/exit_status.hpp"
#include "cli/path_runs.hpp"
#include "encoding/detection.hpp"
#include "operations/frame.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "shell/shell_commands.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

// A relative folder mask is taken from the current folder, never from the root that the
// directory run would make of a path without a separator.
std::string Absolute(const std::string& path) {
  if (IsAbsolutePath(path)) return path;
  const std::string folder = CurrentFolder();
  return folder.empty() ? path : JoinPath(folder, path);
}

// The state the window would hold for the command line's PATH.
ShellState StateFor(const CommandLine& line) {
  ShellState state;
  state.options = line.options;
  state.fileField = line.directory ? Absolute(line.arguments.front()) : line.arguments.front();
  state.outFileName = line.outPath.value_or(OutputPathFor(state.fileField));
  if (line.directory) {
    if (line.outPath) throw UsageError("--out does not go with --dir");
    const std::string mask = TextAfterLastChar(state.fileField, kPathSeparator);
    state.subExtIndex = SubExtIndex(mask);
    if (state.subExtIndex < 0) {
      throw UsageError("with --dir, PATH ends in the mask " + ListNames(kSubExtMasks, " or ") +
                       ", not '" + mask + "'");
    }
    state.directoryMode = true;
  }
  if (line.mask) {
    state.outExtIndex = OutExtIndex(*line.mask);
    if (state.outExtIndex < 0)
      throw UsageError("unknown mask '" + *line.mask + "' (such as *.len)");
  }
  return state;
}

// The last status text, on its own line; with several PATHs after the one it is about.
void TellStatus(ConsoleHost& host, const CommandStreams& streams) {
  if (!host.status() || streams.console.quiet) return;
  host.ClearProgress();  // the status may go to the terminal the progress line is on
  if (!streams.console.subject.empty()) {
    streams.out << PrintableLine(streams.console.subject) << ": ";
  }
  streams.out << *host.status() << '\n';
}

}  // namespace

int RunOnOneFile(ShellCommand command, const CommandLine& line, CommandStreams streams) {
  if (line.directory) return RunAsWindowCommand(command, line, streams);
  const CommandRow& row = CommandRowOf(command);
  const std::string& input = line.arguments.front();
  OperationCall call{input, line.outPath.value_or(OutputPathFor(input)), true};
  // The log is saved after the output is written; at the same path it would replace it.
  if (!row.logExtension.empty() && line.outPath &&
      *line.outPath == LogPathFor(input, row.logExtension)) {
    throw UsageError("--out names the log file of " + std::string(row.name) + ": " + *line.outPath);
  }
  ConsoleHost host(streams.err, streams.console);
  // With --force the command writes beside its output, which the result then replaces.
  std::optional<ReplacedOutput> replaced;
  if (line.force && row.changesOutput) {
    replaced.emplace(call.outputPath, input);
    call.outputPath = replaced->path();
  }
  const CommandResult result = row.run({call, line.options, line.conversion}, host);
  if (replaced) replaced->Finish();
  TellStatus(host, streams);
  return result == CommandResult::kDone ? kExitCompleted : kExitStoppedEarly;
}

int RunConversion(ShellCommand command, const CommandLine& line, CommandStreams streams) {
  const std::string& input = line.arguments.front();
  // A missing or unreadable input is told by the conversion's own guards.
  if (!line.fromAuto || !FileExists(input)) return RunOnOneFile(command, line, streams);
  FileEncoding detected;
  {
    TextFileReader reader(input);
    const std::string_view head = reader.PeekHead(kDetectionHeadSize);
    detected = DetectEncoding(head, head.size() == reader.FileSize()).encoding;
  }
  const TextPage* from = nullptr;
  if (detected.encoding == TextEncoding::kUtf8) {
    from = FindTextPage("utf8");
  } else if (const std::optional<CyrillicCodePage> page = CodePageOf(detected.encoding)) {
    for (const TextPage& known : TextPages()) {
      if (known.codePage == page) from = &known;
    }
  }
  const std::string looks = "looks like " + std::string(DescribeEncoding(detected));
  ConsoleHost host(streams.err, streams.console);
  if (from == nullptr) {
    host.Notice(input, looks + ", which convert does not read");
    return kExitStoppedEarly;
  }
  const TextPage* to = FindTextPage(*line.toPage);
  CommandLine resolved = line;
  resolved.fromAuto = false;
  resolved.fromPage = std::string(from->name);
  if (from != to) {
    const std::optional<ConversionType> conversion = ConversionBetween(*from, *to);
    if (!conversion) {
      host.Notice(input, looks + "; cannot convert from " + std::string(from->name) + " to " +
                             std::string(to->name));
      return kExitStoppedEarly;
    }
    resolved.conversion = *conversion;
  } else {
    host.TellEncoding(input, DescribeEncoding(detected));  // copied: the conversion tells none
  }
  return RunOnOneFile(command, resolved, streams);
}

int RunAsWindowCommand(ShellCommand command, const CommandLine& line, CommandStreams streams) {
  ShellState state = StateFor(line);
  ConsoleHost host(streams.err, streams.console);
  RunShellCommand(command, state, host);
  TellStatus(host, streams);
  // A message, or a notice of a stop or of a file passed over, means part of the work
  // was not done.
  return host.shown() > 0 || host.noticed() > 0 ? kExitStoppedEarly : kExitCompleted;
}

}  // namespace kestro::cli
