// A command over the PATHs of a command line, for scripts: each PATH in turn with one exit
// status for them all, "-" for standard input and output, --force, --dry-run, --strict and
// --json.
#pragma once

#include <chrono>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.hpp"

namespace kestro::cli {

// What the program was started with beyond its arguments.
struct RunEnvironment {
  std::istream* in = nullptr;  // standard input, read for the PATH "-"
  bool errIsTerminal = false;  // stderr shows a progress line while a long command reads
  std::chrono::milliseconds progressAfter{1000};
};

// Throws UsageError for a scripting option that does not go with the command or the other
// options: "-" beside other PATHs or with a command that needs files, --log without "-",
// --force with a command that writes no output file of its own, --dry-run with one that
// replaces its input, two options that would share standard output.
void CheckScriptingOptions(const Command& command, const CommandLine& line);

// Runs `command` on every PATH of `line`, as a folder run does: one after another, each
// telling its own messages (after its PATH when there are several), a file error ending
// that PATH's run only. Returns the worst status of them (see WorseStatus).
int RunPaths(const Command& command, const CommandLine& line, std::ostream& out, std::ostream& err,
             const RunEnvironment& environment);

// An output file that --force replaces: the command writes to a passing name beside it, which
// takes the output's name, in one step, once the command has written it whole. Where no file
// is at the output, or it is a folder or the input itself, the command writes to the output
// path as always (and its guards tell what stops it).
class ReplacedOutput {
 public:
  // Throws FileError when the output may not be replaced (a file the user may not write,
  // a FIFO or device).
  ReplacedOutput(const std::string& output, const std::string& input);
  ~ReplacedOutput();
  ReplacedOutput(const ReplacedOutput&) = delete;
  ReplacedOutput& operator=(const ReplacedOutput&) = delete;

  // Where the command writes its output.
  [[nodiscard]] const std::string& path() const { return path_; }
  // Puts what the command wrote in the output's place, with the replaced file's permission
  // bits; nothing when it wrote nothing. Throws FileError.
  void Finish();

 private:
  std::string output_;
  std::string path_;
  std::optional<unsigned> mode_;  // the replaced file's permission bits, where files have them
};

}  // namespace kestro::cli
