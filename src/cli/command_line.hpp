// The arguments of kestro-cli: global options anywhere, "--" ends them, the first plain
// argument names the command.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/cyrillic.hpp"
#include "formats/subtitle_format.hpp"
#include "operations/processing_options.hpp"

namespace kestro::cli {

// A malformed command line; its text is the one-line explanation for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> command;       // the first plain argument
  std::vector<std::string> arguments;       // the plain arguments after the command: PATHs
  std::optional<std::string> outPath;       // --out FILE
  std::optional<std::string> fromPage;      // --from PAGE (convert)
  std::optional<std::string> toPage;        // --to PAGE (convert)
  std::optional<std::string> mask;          // --mask MASK (delete)
  std::optional<std::string> settingsPath;  // --settings FILE
  std::optional<SubtitleFormat> format;     // --format NAME: the inputs' format, whatever
                                            // their extension
  bool directory = false;                   // --dir: PATH is a folder with a mask
  bool verbose = false;                     // --verbose: tell the encoding of each input
  bool lettersOnly = false;                 // --letters-only: convert moves the 64 letters only
  bool fromAuto = false;                    // --from auto: convert's source told from the input
  bool force = false;                       // --force: an existing output file is replaced
  bool strict = false;                      // --strict: a log with errors exits 4
  bool json = false;                        // --json: log entries as JSON lines on stdout
  bool dryRun = false;                      // --dry-run: a diff on stdout, no file written
  bool quiet = false;                       // --quiet: no messages
  std::optional<std::string> logPath;       // --log FILE: where the log of "-" goes
  std::vector<std::string> assignments;     // every --set KEY=VALUE (and --encoding), in order
  ProcessingOptions options;                // missing-key defaults, then every --set
  ConversionType conversion = 0;            // what --from and --to name, once checked (0
                                            // with fromAuto, until the input is read)
};

// What a command line may hold for a command: the options that only some commands take,
// and the PATH.
enum class Part { kOut, kPages, kMask, kFolder, kPath };

// How a command takes a part. A PATH is always one; --from and --to go together.
enum class Takes { kNo, kMay, kMust };

struct PartRule {
  Part part;
  Takes takes;
};

// A rule for every part, in the order they are checked: a line with more than one fault is
// told the first one.
using CommandForm = std::array<PartRule, 5>;

// The PATH that stands for standard input and output.
inline constexpr std::string_view kStandardStreamPath = "-";

// Checks `line` against the form of the command `name`, and puts the conversion that
// --from and --to name into line.conversion. Throws UsageError for a part the command does
// not take, one it must have, no PATH, or an unknown page or pair.
void CheckForm(const CommandForm& form, std::string_view name, CommandLine& line);

// Throws UsageError for an unknown option, a missing option value, an unknown settings key
// or a malformed value.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string_view> args);

// `names` joined for a message, `last` before the last one: ListNames({"a", "b", "c"}, " or ")
// == "a, b or c".
[[nodiscard]] std::string ListNames(std::span<const std::string_view> names, std::string_view last);

// Applies one "KEY=VALUE" to `options`. Text values are UTF-8 and become Windows-1251.
void ApplySetting(ProcessingOptions& options, std::string_view assignment);

// The options of a command: those of the settings file (--settings FILE, or the program's
// own file beside the executable when it exists; without either, the missing-key
// defaults), then every --set. Throws FileError when --settings names a file that cannot be
// read, is no regular file or is larger than 1 MiB.
[[nodiscard]] ProcessingOptions CommandOptions(const CommandLine& line,
                                               const std::string& programSettings);

}  // namespace kestro::cli
