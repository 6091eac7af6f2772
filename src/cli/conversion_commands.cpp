/*
 * Turns a parsed command line into the paths and, for convert, the conversion code that a file
 * conversion needs, then turns its outcome into an exit status. The checks of pages, options and
 * paths throw UsageError before the console host is made, so a malformed command line ends before
 * the conversion starts. Each command follows the same path: page check, PathsOf, host, operation,
 * Finish.
 */
#include "cli/conversion_commands.hpp"

#include <array>
#include <optional>

#include "cli/console_host.hpp"
#include "cli/exit_status.hpp"
#include "operations/file_conversion.hpp"
#include "operations/frame.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

struct PageName {
  std::string_view name;
  std::optional<CyrillicCodePage> page;  // none for UTF-8
};

constexpr std::array<PageName, 6> kPages = {{
    {"win1251", CyrillicCodePage::kWin1251},
    {"cp866", CyrillicCodePage::kCp866},
    {"iso-8859-5", CyrillicCodePage::kIso8859_5},
    {"koi8-r", CyrillicCodePage::kKoi8R},
    {"mac", CyrillicCodePage::kMacCyrillic},
    {"utf8", std::nullopt},
}};

// The result refers to an entry of the constant table, so it stays valid after the call. Both
// names are folded before they are compared, so letter case in the option does not matter.
const PageName& FindPage(const std::optional<std::string>& name, std::string_view option) {
  if (!name) throw UsageError("convert needs " + std::string(option) + " PAGE");
  for (const PageName& page : kPages) {
    if (FoldCase(page.name) == FoldCase(*name)) return page;
  }
  // This list is written by hand, so a page added to kPages has to be added here too.
  throw UsageError("unknown page '" + *name +
                   "' (win1251, cp866, iso-8859-5, koi8-r, mac or utf8)");
}

// The conversion code of a pair of pages: two different single-byte pages, or Windows-1251
// with UTF-8.
ConversionType ConversionFor(const PageName& from, const PageName& to) {
  // From koi8-r to cp866 is answered here. From koi8-r to utf8 fails all three tests and throws,
  // and so does a page paired with itself, utf8 with utf8 included.
  if (from.page && to.page && *from.page != *to.page) {
    return CyrillicConversion(*from.page, *to.page);
  }
  if (from.page == CyrillicCodePage::kWin1251 && !to.page) return kWin1251ToUtf8;
  if (!from.page && to.page == CyrillicCodePage::kWin1251) return kUtf8ToWin1251;
  throw UsageError("cannot convert from " + std::string(from.name) + " to " + std::string(to.name));
}

// The input and output paths of a conversion command: PATH, and --out or PATH with the
// extension "out".
struct Paths {
  std::string input;
  std::string output;
};

Paths PathsOf(const CommandLine& line) {
  if (line.directory) throw UsageError(*line.command + " works on one file; --dir does not apply");
  if (line.mask) throw UsageError("--mask belongs to delete");
  // Exactly one argument is required, which also makes front() below valid.
  if (line.arguments.size() != 1) {
    throw UsageError(*line.command + " takes one PATH, not " +
                     std::to_string(line.arguments.size()));
  }
  const std::string& input = line.arguments.front();
  // The paths are copied into the result, so it does not depend on the command line it came from.
  return {input, line.outPath.value_or(OutputPathFor(input))};
}

// kCompleted alone counts as done; any other outcome gives status 3.
int Finish(OperationOutcome outcome) {
  return outcome == OperationOutcome::kCompleted ? kExitCompleted : kExitStoppedEarly;
}

// For the commands that convert no pages: a page option is refused rather than silently ignored.
void RejectPages(const CommandLine& line) {
  if (line.fromPage || line.toPage) throw UsageError("--from and --to belong to convert");
}

}  // namespace

int ConvertCommand(const CommandLine& line, CommandStreams streams) {
  // With both options missing, either may be the one named in the error, since C++ leaves the
  // order of these two calls open.
  const ConversionType code =
      ConversionFor(FindPage(line.fromPage, "--from"), FindPage(line.toPage, "--to"));
  const Paths paths = PathsOf(line);
  ConsoleHost host(streams.err);
  return Finish(ConvertFileCodePage(paths.input, paths.output, code, host));
}

int UnixToDosCommand(const CommandLine& line, CommandStreams streams) {
  RejectPages(line);
  const Paths paths = PathsOf(line);
  ConsoleHost host(streams.err);
  return Finish(RunUnixToDos(paths.input, paths.output, host));
}

int HtmlSpaceFixCommand(const CommandLine& line, CommandStreams streams) {
  RejectPages(line);
  const Paths paths = PathsOf(line);
  ConsoleHost host(streams.err);
  return Finish(HtmlSpaceFix(paths.input, paths.output, /*interactive=*/true, host));
}

}  // namespace kestro::cli
