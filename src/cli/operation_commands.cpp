/*
 * Runs the text operations of the command line through one shared runner, RunFileOperation. Each
 * command hands it an operation, the extension of that operation's log and the window command that
 * takes over with --dir. The runner checks the options, runs the operation on the single file and
 * maps its outcome to an exit status.
 */
#include "cli/operation_commands.hpp"

#include "cli/console_host.hpp"
#include "cli/exit_status.hpp"
#include "cli/file_commands.hpp"
#include "operations/delimiters_fix.hpp"
#include "operations/length_warnings.hpp"
#include "operations/line_cut.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

using Operation = OperationOutcome (*)(const OperationCall&, const ProcessingOptions&,
                                       OperationHost&);

// Runs `operation` interactively on the one PATH of the command line: messages go to
// stderr as they come, the last status text to stdout at the end.
int RunFileOperation(const CommandLine& line, CommandStreams streams, Operation operation,
                     std::string_view logExtension, ShellCommand asWindowCommand) {
  // Tested before the folder branch, because the window route accepts a mask and would not refuse
  // it for these commands.
  if (line.mask) throw UsageError("--mask belongs to delete");
  // A folder run works out its own paths from the folder and mask in PATH, so it leaves before
  // anything below treats PATH as one file.
  if (line.directory) return RunAsWindowCommand(asWindowCommand, line, streams);
  // Exactly one argument is required, which also makes front() below valid.
  if (line.arguments.size() != 1) {
    throw UsageError(*line.command + " takes one PATH, not " +
                     std::to_string(line.arguments.size()));
  }
  if (line.fromPage || line.toPage) throw UsageError("--from and --to belong to convert");
  const std::string& input = line.arguments.front();
  const OperationCall call{input, line.outPath.value_or(OutputPathFor(input)), true};
  // The log is saved after the output is written; at the same path it would replace it.
  if (line.outPath && *line.outPath == LogPathFor(input, logExtension)) {
    throw UsageError("--out names the log file of " + *line.command + ": " + *line.outPath);
  }
  ConsoleHost host(streams.err);
  const OperationOutcome outcome = operation(call, line.options, host);
  // Told after an early stop as well; an operation that set no status leaves standard output
  // empty.
  if (host.status()) streams.out << *host.status() << '\n';
  // A file that needed no change counts as done, so a script that runs the command again on a
  // corrected file still gets status 0.
  const bool done =
      outcome == OperationOutcome::kCompleted || outcome == OperationOutcome::kNothingToChange;
  return done ? kExitCompleted : kExitStoppedEarly;
}

}  // namespace

int FixDelimitersCommand(const CommandLine& line, CommandStreams streams) {
  // TextDelimitersFix takes a mode that Operation has no place for, so the lambda fills it in. It
  // must capture nothing, or it would no longer convert to a function pointer.
  return RunFileOperation(
      line, streams,
      [](const OperationCall& call, const ProcessingOptions& options, OperationHost& host) {
        return TextDelimitersFix(call, FixMode::kFixAround, options, host);
      },
      kTextDelimitersFixTraits.logExtension, ShellCommand::kFixDelimiters);
}

int ToOneLineCommand(const CommandLine& line, CommandStreams streams) {
  return RunFileOperation(line, streams, TextToOneLine, kTextToOneLineTraits.logExtension,
                          ShellCommand::kToOneLine);
}

int SetLengthCommand(const CommandLine& line, CommandStreams streams) {
  // The traits must belong to the operation passed beside them: the runner builds the log path
  // from their extension and refuses an --out equal to it.
  return RunFileOperation(line, streams, TextLineCut, kTextLineCutTraits.logExtension,
                          ShellCommand::kSetLength);
}

int CorrectCommand(const CommandLine& line, CommandStreams streams) {
  return RunFileOperation(line, streams, SubtitlesCorrection,
                          kSubtitlesCorrectionTraits.logExtension, ShellCommand::kCorrection);
}

int TestLengthCommand(const CommandLine& line, CommandStreams streams) {
  // Refused here because the shared runner accepts --out for the other commands. Coming before the
  // runner, the refusal has the same wording with --dir.
  if (line.outPath) throw UsageError("test-length writes no output file; --out does not apply");
  return RunFileOperation(line, streams, TextLineTest, kTextLineTestTraits.logExtension,
                          ShellCommand::kTestLength);
}

}  // namespace kestro::cli
