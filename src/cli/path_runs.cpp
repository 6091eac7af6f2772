#include "cli/path_runs.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "cli/exit_status.hpp"
#include "cli/log_report.hpp"
#include "cli/stop_signals.hpp"
#include "cli/unified_diff.hpp"
#include "encoding/detection.hpp"
#include "encoding/transcoding.hpp"
#include "operations/path_guards.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/pending_file.hpp"
#include "platform/text_file.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

// 65536 bytes a read, so a copy takes the same memory for a file of any size and looks for a stop
// signal between chunks.
constexpr std::size_t kCopyChunk = std::size_t{1} << 16;

// A folder of this run's own under the system's temporary folder, removed with all in it.
class PrivateFolder {
 public:
  PrivateFolder() : path_(MakeTemporaryFolder()) {}
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FileSystemPath(path_), ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  // Whether `path` lies in it.
  [[nodiscard]] bool Holds(std::string_view path) const {
    // The character after the prefix must be a separator or the end: "/tmp/kestro-abc" does not
    // hold "/tmp/kestro-abcd/x". Names are compared as text, with no links resolved.
    return path.starts_with(path_) &&
           (path.size() == path_.size() || path[path_.size()] == kPathSeparator);
  }

 private:
  std::string path_;
};

// Copies `in` to a new file at `path`, which appears only when whole.
void WriteWhole(std::istream& in, const std::string& path, TextFileWriter::Mode mode) {
  TextFileWriter writer(path, mode);
  std::vector<char> buffer(kCopyChunk);
  // The last read usually comes up short and ends the loop, so gcount() says how much of the
  // buffer is new. An empty input makes one pass that writes nothing.
  while (in) {
    ThrowIfStopSignalled();
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    writer.WriteRaw(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  ThrowIfStopSignalled();  // a read the signal cut short is no end of the input
  // Tells a failed read from the end of the input, before Close() could pass off a part as the
  // whole. The error says "-" for a file too; RunDry() puts its own input path there.
  if (in.bad()) throw FileError("-", "cannot be read");
  writer.Close();
}

std::ifstream OpenForReading(const std::string& path) {
  std::ifstream in(FileSystemPath(path), std::ios::binary);
  if (!in) ThrowFileError(path, errno);
  return in;
}

void CopyFileWhole(const std::string& from, const std::string& to, TextFileWriter::Mode mode) {
  // The source is opened before a writer exists, so a missing source throws without touching the
  // target.
  std::ifstream in = OpenForReading(from);
  WriteWhole(in, to, mode);
}

void CopyToStream(const std::string& path, std::ostream& out) {
  std::ifstream in = OpenForReading(path);
  std::vector<char> buffer(kCopyChunk);
  while (in && out) {
    ThrowIfStopSignalled();
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.write(buffer.data(), in.gcount());
  }
  // Flushing before the test brings out a failure still hidden in the buffer. With SIGPIPE
  // ignored, a closed pipe arrives here as a failed stream.
  out.flush();
  if (!out) throw FileError("-", "standard output cannot be written");
}

// Takes the file into memory at once, unlike the chunked copies, because the diff needs both texts
// complete.
std::string ReadWhole(const std::string& path) {
  std::ifstream in = OpenForReading(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's text in UTF-8, for a terminal: read in the encoding `choice` gives it.
std::string DisplayText(const std::string& bytes, EncodingChoice choice) {
  // substr() stops at the end of a short text; the sizes are then equal, which tells
  // ResolveEncoding() that the head is the entire text and not a cut.
  const std::string_view head = std::string_view(bytes).substr(0, kDetectionHeadSize);
  const FileEncoding encoding = ResolveEncoding(choice, head, head.size() == bytes.size());
  if (encoding == FileEncoding{TextEncoding::kUtf8, false}) return bytes;
  // Decoder and encoder are handed the same StandIns, declared first so that it outlives both.
  StandIns standIns;
  Win1251Decoder decoder(encoding, &standIns);
  std::string text;
  decoder.Decode(bytes, text);
  // Finish() also takes the text, so encoding waits until it is done.
  decoder.Finish(text);
  Win1251Encoder encoder({TextEncoding::kUtf8, false}, &standIns);
  std::string utf8;
  encoder.Encode(text, utf8);
  return utf8;
}

// A command that replaces its input has no separate output to send on. --force and --dry-run are
// limited by the same test.
bool TakesStandardStreams(const CommandRow& row) {
  return !row.replacesInput && row.files == CommandFiles::kInput;
}

bool IsStandardStream(std::string_view path) {
  return path == kStandardStreamPath;
}

// "-": the input spooled into a private folder, the command run there, its output (or, when
// it changed nothing, the input) copied to `out` and its log to --log; the log of a command
// that writes no output (Test Length, Spell Check) goes to `out` when no --log is given.
int RunOnStandardStreams(const Command& command, CommandLine line, ConsoleSetup setup,
                         std::ostream& out, std::ostream& err, const RunEnvironment& environment,
                         LogReport& report) {
  if (environment.in == nullptr) throw UsageError("no standard input to read for -");
  if (environment.in == &std::cin) {
    // A closed standard input, or a folder given as one, is no empty text.
    if (const int error = StandardInputError(); error != 0) ThrowFileError("-", error);
  }
  const CommandRow& row = CommandRowOf(command.command);
  PrivateFolder folder;
  // The extension lets the command take the text; --format still chooses how it is read.
  const std::string_view extension = command.command == ShellCommand::kHtmlSpaceFix ? "html"
                                     : line.format ? FormatName(*line.format)
                                                   : "txt";
  const std::string input = JoinPath(folder.path(), "stdin." + std::string(extension));
  try {
    WriteWhole(*environment.in, input, TextFileWriter::Mode::kCreateNew);
    line.arguments = {input};
    setup.hiddenPath = input;
    setup.shownPath = kStandardStreamPath;
    report.ShowAs(input, std::string(kStandardStreamPath));
    // Standard output carries the text alone; the status goes with the messages.
    const int status = command.run(command.command, line, CommandStreams{err, err, setup});
    if (status == kExitCompleted && row.changesOutput) {
      const std::string output = OutputPathFor(input);
      CopyToStream(FileExists(output) ? output : input, out);
    }
    const std::string log = LogPathFor(input, row.logExtension);
    if (line.logPath && FileExists(log)) {
      CopyFileWhole(log, *line.logPath, TextFileWriter::Mode::kReplace);
    } else if (!row.changesOutput && !line.json && FileExists(log)) {
      CopyToStream(log, out);  // the log is all such a command gives
    }
    return status;
  } catch (const FileError& error) {
    if (!folder.Holds(error.path())) throw;
    throw FileError(kStandardStreamPath, error.reason());
  }
}

// --dry-run: the command run on a copy of the input in a private folder; the diff of the
// input and that output goes to `out`.
int RunDry(const Command& command, CommandLine line, ConsoleSetup setup, std::ostream& out,
           std::ostream& err, LogReport& report) {
  const CommandRow& row = CommandRowOf(command.command);
  const std::string input = line.arguments.front();
  // The real output path is checked here and named in the diff's header, but the command never
  // gets it.
  const std::string output = line.outPath.value_or(OutputPathFor(input));
  {
    // The stops that the paths would make: told as a real run tells them.
    ConsoleHost host(err, setup);
    // With --force an existing output is no obstacle, just as in a real run.
    if (row.changesOutput && !line.force && FileExists(output)) {
      host.ShowMessage(kOutputFileExistMessage);
      return kExitStoppedEarly;
    }
    if (!InputPathIsUsable(input, row.changesOutput ? &output : nullptr, host)) {
      return kExitStoppedEarly;
    }
  }
  PrivateFolder folder;
  // The copy keeps the input's file name, so a command that goes by the extension treats it as it
  // would the original.
  const std::string copy = JoinPath(folder.path(), TextAfterLastChar(input, kPathSeparator));
  try {
    CopyFileWhole(input, copy, TextFileWriter::Mode::kCreateNew);
  } catch (const FileError& error) {
    // Whatever path the failed copy named, the private one or "-", the user is told the input's.
    throw FileError(input, error.reason());
  }
  line.arguments = {copy};
  // Without --out the result lands beside the copy, where OutputPathFor(copy) finds it below, and
  // the real output stays untouched. --force has nothing to replace in a fresh folder.
  line.outPath.reset();
  line.force = false;
  setup.hiddenPath = copy;
  setup.shownPath = input;
  report.ShowAs(copy, input);
  const int status = command.run(command.command, line, CommandStreams{out, err, setup});
  const std::string result = OutputPathFor(copy);
  // No result file after a completed run means that there is nothing to compare, and no diff is
  // printed.
  if (status == kExitCompleted && row.changesOutput && FileExists(result)) {
    // The same choice is used for both texts, but each is resolved on its own bytes, so a command
    // that changes the encoding still gives a readable diff.
    const EncodingChoice choice = line.options.Encoding;
    out << UnifiedDiff(DisplayText(ReadWhole(copy), choice), DisplayText(ReadWhole(result), choice),
                       input, output)
        << std::flush;
  }
  return status;
}

// A stream that keeps nothing: the status lines under --json.
class NullBuffer final : public std::streambuf {
 protected:
  // Any return but eof tells the stream that the character was taken, so its state stays good. An
  // eof argument is answered with 0, since handing it back would signal failure.
  int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

// Judges the options alone, without looking at a file, and throws for the first clash it meets.
// RunPaths() calls it before its loop, so a bad combination stops the run before any path is
// touched.
void CheckScriptingOptions(const Command& command, const CommandLine& line) {
  const CommandRow& row = CommandRowOf(command.command);
  const std::string name(row.name);
  const bool standard = std::any_of(line.arguments.begin(), line.arguments.end(),
                                    [](const std::string& path) { return IsStandardStream(path); });
  if (standard) {
    if (line.arguments.size() > 1) throw UsageError("- stands alone: standard input is read once");
    if (!TakesStandardStreams(row)) throw UsageError(name + " does not read standard input");
    if (line.directory) throw UsageError("- is no folder; --dir does not apply");
    if (line.outPath) throw UsageError("- writes to standard output; --out does not apply");
    // A command without an output text may combine the two, since then the report is all that
    // standard output carries.
    if (line.json && row.changesOutput) {
      throw UsageError("--json and the output of - would share standard output");
    }
    if (line.dryRun) throw UsageError("--dry-run takes files, not -");
  } else if (line.logPath) {
    throw UsageError("--log names where the log of - goes; a file's log lies beside it");
  }
  if (line.logPath && row.logExtension.empty()) {
    throw UsageError(name + " writes no log; --log does not apply");
  }
  if (line.force && (!TakesStandardStreams(row) || !row.changesOutput)) {
    throw UsageError("--force goes with the commands that write an output file, not " + name);
  }
  if (line.force && line.directory) throw UsageError("--force does not go with --dir");
  if (line.dryRun && !TakesStandardStreams(row)) {
    throw UsageError("--dry-run goes with the commands that write an output file or a log, not " +
                     name);
  }
  if (line.dryRun && line.directory) throw UsageError("--dry-run does not go with --dir");
  if (line.dryRun && line.json)
    throw UsageError("--dry-run and --json would share standard output");
}

int RunPaths(const Command& command, const CommandLine& line, std::ostream& out, std::ostream& err,
             const RunEnvironment& environment) {
  CheckScriptingOptions(command, line);
  // The check above has ruled out --json together with --dry-run, so the order of these two tests
  // decides nothing.
  const LogReport::Form form = line.json     ? LogReport::Form::kJson
                               : line.dryRun ? LogReport::Form::kPlain
                                             : LogReport::Form::kCount;
  LogReport report(out, form);
  NullBuffer nothing;
  std::ostream discarded(&nothing);
  // Under --json standard output must hold the report alone, so status lines go to a stream that
  // drops them.
  std::ostream& statusOut = line.json ? discarded : out;
  const bool watched = line.json || line.strict || line.dryRun;
  const bool several = line.arguments.size() > 1;
  int worst = kExitCompleted;
  for (const std::string& path : line.arguments) {
    // Each path gets a fresh copy of the line and setup; nothing that one run changes there
    // reaches the next.
    CommandLine one = line;
    one.arguments = {path};
    ConsoleSetup setup;
    setup.verbose = line.verbose;
    setup.quiet = line.quiet;
    if (several) setup.subject = path;
    if (watched) setup.watcher = &report;
    if (environment.errIsTerminal) setup.progressAfter = environment.progressAfter;
    int status = kExitCompleted;
    try {
      if (IsStandardStream(path)) {
        status = RunOnStandardStreams(command, one, setup, out, err, environment, report);
      } else if (line.dryRun) {
        status = RunDry(command, one, setup, out, err, report);
      } else {
        status = command.run(command.command, one, CommandStreams{statusOut, err, setup});
      }
    } catch (const UsageError& error) {
      // An error of one path becomes its status and the loop goes on to the next path.
      TellUsageError(err, error.what());
      status = kExitUsageError;
    } catch (const FileError& error) {
      TellFileError(err, error.path(), error.reason());
      status = kExitFileError;
    } catch (const OperationStopped&) {
      throw;                                 // a stop signal ends the whole run, not one file of it
    } catch (const std::exception& error) {  // out of memory and the like
      err << kProgramName << ": " << PrintableLine(error.what()) << "\n";
      status = kExitFileError;
    }
    // TakeFileErrors() stands first so that it is called after every path that gets here; behind
    // line.strict the && would skip it. The errors found change the status under --strict alone.
    if (report.TakeFileErrors() > 0 && line.strict) status = WorseStatus(status, kExitFoundErrors);
    worst = WorseStatus(worst, status);
  }
  // Written after the last path, so a run ended by a stop signal has no summary.
  if (line.json) report.WriteSummary(static_cast<int>(line.arguments.size()), worst);
  return worst;
}

ReplacedOutput::ReplacedOutput(const std::string& output, const std::string& input)
    : output_(output), path_(output) {
  if (!IsNonFolderEntry(output)) return;  // nothing to replace, or what the command refuses
  if (IsSameFile(output, input)) return;  // never over the input: the guard stops there
  CheckNameFree(output, Naming::kReplace);
  mode_ = PermissionBitsOf(output);
  const std::size_t cut = output.rfind(kPathSeparator);
  const std::string folder = cut == std::string::npos ? std::string() : output.substr(0, cut + 1);
  do {
    path_ = folder + PassingFileName();
  } while (FileExists(path_));
}

ReplacedOutput::~ReplacedOutput() {
  if (path_ != output_) RemoveFile(path_);  // left only by an error
}

void ReplacedOutput::Finish() {
  if (path_ == output_ || !FileExists(path_)) return;
  if (!RenameReplacing(path_, output_, mode_)) ThrowFileError(output_, errno);
  path_ = output_;
}

}  // namespace kestro::cli
