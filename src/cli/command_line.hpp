// The arguments of kestro-cli: global options anywhere, "--" ends them, the first plain
// argument names the command.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  std::vector<std::string> arguments;       // the plain arguments after the command
  std::optional<std::string> outPath;       // --out FILE
  std::optional<std::string> fromPage;      // --from PAGE (convert)
  std::optional<std::string> toPage;        // --to PAGE (convert)
  std::optional<std::string> mask;          // --mask MASK (delete)
  std::optional<std::string> settingsPath;  // --settings FILE
  bool directory = false;                   // --dir: PATH is a folder with a mask
  std::vector<std::string> assignments;     // every --set KEY=VALUE, in order
  ProcessingOptions options;                // missing-key defaults, then every --set
};

// Throws UsageError for an unknown option, a missing option value, an unknown settings key
// or a malformed value.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string_view> args);

// Applies one "KEY=VALUE" to `options`. Text values are UTF-8 and become Windows-1251.
void ApplySetting(ProcessingOptions& options, std::string_view assignment);

// The options of a command: those of the settings file (--settings FILE, or the program's
// own file beside the executable when it exists; without either, the missing-key
// defaults), then every --set. Throws FileError when --settings names a file that cannot be
// read, is no regular file or is larger than 1 MiB.
[[nodiscard]] ProcessingOptions CommandOptions(const CommandLine& line,
                                               const std::string& programSettings);

}  // namespace kestro::cli
