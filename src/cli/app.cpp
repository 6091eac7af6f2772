/*
 * Turns one argument list into one exit status, with the help texts that go with it. Run parses
 * the line, rebuilds its options from the defaults, the settings file and the assignments, and
 * hangs the loaders of width, dictionary and spelling on them. Help and version are answered next;
 * otherwise the line is checked against its command and passed to RunPaths. The checks partly
 * write to the line as well, so their place after the rebuilding of the options matters. Problems
 * found after the completion request travel as exceptions to the handlers at the end of Run, which
 * choose the message and the status.
 */
#include "cli/app.hpp"

#include <algorithm>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/completion.hpp"
#include "cli/console_host.hpp"
#include "cli/lazy_measure.hpp"
#include "cli/path_runs.hpp"
#include "encoding/utf8.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "shell/command_table.hpp"
#include "shell/option_keys.hpp"
#include "shell/program_data.hpp"
#include "shell/settings.hpp"
#include "shell/settings_location.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

constexpr std::string_view kProgram = kProgramName;
constexpr std::string_view kVersion = KESTRO_VERSION;

// Where --dir's example folder and the settings file are, on the system the program is for.
#ifdef _WIN32
constexpr std::string_view kDirHelp =
    "  --dir            PATH is a folder with a mask (C:\\subs\\*.txt, *.tx, *.srt, *.vtt\n";
constexpr std::string_view kSettingsHelp =
    "  --settings FILE  read the options from FILE (default: KestroSet.ini beside the\n"
    "                   program; read when it exists); --set applies after it\n";
#else
// Both branches define the same two names, so PrintHelp needs no condition of its own. The --dir
// text stops in mid-sentence after *.vtt, and PrintHelp adds the rest of it, so the two have to be
// edited together.
constexpr std::string_view kDirHelp =
    "  --dir            PATH is a folder with a mask (/subs/*.txt, *.tx, *.srt, *.vtt\n";
constexpr std::string_view kSettingsHelp =
    "  --settings FILE  read the options from FILE (default: KestroSet.ini beside the\n"
    "                   program, or in ~/.config/kestro/ for an installed program;\n"
    "                   read when it exists); --set applies after it\n";
#endif

// The command list and the names of the replacing commands come from the command tables, so a new
// command shows up by itself. The options are described by hand: one added to ParseCommandLine has
// to be added to this text too.
void PrintHelp(std::ostream& out) {
  // Gathered before printing because the names are used twice, joined with " and " in the
  // introduction and with commas under exit status 3.
  std::vector<std::string_view> replacing;
  for (const CommandRow& row : CommandRows()) {
    if (row.replacesInput) replacing.push_back(row.name);
  }
  out << "Usage: " << kProgram << " [OPTIONS] COMMAND [ARGUMENTS]\n"
      << "Prepares Russian subtitle text files (Windows-1251, UTF-8, UTF-16 or another\n"
      << "Cyrillic code page, told from each file: see --encoding): plain text (.txt), SubRip\n"
      << "(.srt), WebVTT (.vtt) and ASS/SSA (.ass, .ssa), of which the commands change the\n"
      << "text of the cues alone. Every command writes a new file beside its input; only\n"
      << ListNames(replacing, " and ") << " replace the input, and only with a complete\n"
      << "result. Files appear under their names only when written whole.\n\n"
      << "Commands:\n";
  for (const Command& command : Commands()) {
    out << "  " << Synopsis(command) << "\n      " << command.summary << "\n";
  }
  out << "\nOptions (before or after the command; -- ends them):\n"
      << "  --set KEY=VALUE  set one option by its settings key, e.g. SubLineLength=40,\n"
      << "                   UseExclude=0, Delimiters=,!? (keys in any letter case;\n"
      << "                   repeatable; later ones win)\n"
      << "  --out FILE       write the output to FILE instead of the input's .out file\n"
      << "  --encoding NAME  the encoding of the inputs of the subtitle commands: auto (told\n"
      << "                   from each file, the default), win1251, utf8, utf16, koi8-r,\n"
      << "                   cp866, iso-8859-5 or mac; outputs and logs are written in it\n"
      << "  --format NAME    read the inputs as txt, srt, vtt or ass, whatever their\n"
      << "                   extension (by default the extension tells)\n"
      << "  --verbose        tell the settings keys the command reads with their values,\n"
      << "                   and the encoding each input was read in\n"
      << "  --quiet, -q      tell no messages, stops or status lines (errors still are)\n"
      << "  --from PAGE, --to PAGE  the code pages of convert (--from auto: as the input\n"
      << "                   looks; --verbose tells which)\n"
      << "  --letters-only   convert moves the 64 Russian letters alone and lets every other\n"
      << "                   byte through as it is; by default every character both pages\n"
      << "                   have is converted, and what the target lacks is left out and told\n"
      << kDirHelp
      << "                   or *.ass): the command runs on every matching file, without\n"
      << "                   messages\n"
      << "  --mask MASK      the kind of file delete removes, such as *.len\n"
      << kSettingsHelp
      << "  --force          replace an existing output file (still written whole first)\n"
      << "  --strict         exit 4 when a log holds an error entry (test-length's\n"
      << "                   <<< Error >>> entries, its timing ones among them)\n"
      << "  --json           log entries on stdout as JSON lines, a summary line last:\n"
      << "                   {\"file\",\"log\",\"line\",\"label\",\"message\",\"error\"},\n"
      << "                   {\"summary\":true,\"files\",\"entries\",\"errors\",\"status\"}\n"
      << "  --dry-run        write nothing: show the log entries and the diff -u of the\n"
      << "                   input and the would-be output, in UTF-8\n"
      << "  --log FILE       with PATH -, where the log goes (else nowhere; test-length\n"
      << "                   and spell, which write no text, give it on stdout)\n"
      << "  --help, -h       show this help; COMMAND --help: the settings keys it reads\n"
      << "  --version        show the version\n\n"
      << "PATH may be several files: each is worked on as if alone, and the exit status\n"
      << "is the worst of theirs (1, then 2, then 3, then 4). PATH - reads standard input\n"
      << "and writes the output to standard output (messages and status stay on stderr).\n"
      << "On a terminal a command that reads for over a second shows its progress.\n\n"
      << "Exit status:\n"
      << "  0  done\n"
      << "  1  file or system error, or a subtitle file that is not of its format (the line\n"
      << "     on stderr names the path and the cause, or the line that does not fit)\n"
      << "  2  usage error\n"
      << "  3  stopped before doing its work, with one line on stderr saying why: the output\n"
      << "     exists, the input is missing or a folder, an unsupported extension, a file\n"
      << "     unix-to-dos or html-space-fix has nothing to do for, a result that could not\n"
      << "     replace its input (" << ListNames(replacing, ", ")
      << "); with --dir, any file passed over\n"
      << "  4  with --strict: done, and a log holds an error entry\n";
}

// KEY=VALUE for every settings key `command` reads, values in UTF-8, one a line after
// `indent`, or on one line after "kestro-cli: options:" when `indent` is empty.
std::string KeyValues(ShellCommand command, const ProcessingOptions& options,
                      std::string_view indent) {
  std::string text;
  for (const std::string_view name : KeysReadBy(command)) {
    // The pointer is used without a test, so a name given by KeysReadBy must also be a key that
    // FindOptionKey knows.
    const OptionKey* key = FindOptionKey(name);
    // The space in front of each pair separates it from whatever stands before: keys A and B with
    // values 1 and 2 give " A=1 B=2", ready to follow "options:".
    text.append(indent.empty() ? " " : indent)
        .append(name)
        .append("=")
        .append(Win1251TextToUtf8(OptionValueText(options, *key)));
    if (!indent.empty()) text += '\n';
  }
  return text;
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
  out << "Usage: " << kProgram << " [OPTIONS] " << Synopsis(command) << "\n"
      << command.summary << "\n";
  // The values are the built-in defaults, not those of this run: a --set or a settings file beside
  // --help does not change what is shown.
  const std::string keys = KeyValues(command.command, ProcessingOptions::ForMissingKeys(), "  ");
  // Each key adds at least its name and "=", so an empty text means that the command reads no key.
  if (keys.empty()) {
    out << "\nIt reads no settings keys.\n";
  } else {
    out << "\nSettings keys it reads, with their defaults (see " << kProgram << " --help):\n"
        << keys;
  }
}

// Options that cannot run together, for a command that reads them all.
void CheckContradictions(const Command& command, const ProcessingOptions& options) {
  const std::vector<std::string_view> keys = KeysReadBy(command.command);
  const auto reads = [&keys](std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  // Both keys must be among those the command reads. A command that reads one of them or neither
  // runs even when the options contradict each other, since the clash cannot touch its work.
  if (reads("RestoreYo") && reads("ChangeYo") && !options.Contradiction().empty()) {
    throw UsageError(std::string(options.Contradiction()));
  }
}

// Returns the status so that a caller can tell the problem and leave in one statement; thrown
// usage errors end here as well, which gives both kinds the same form.
int Usage(std::ostream& err, std::string_view problem) {
  TellUsageError(err, problem);
  return kExitUsageError;
}

}  // namespace

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
        const RunEnvironment& environment) {
  // For the shell completion: not a command line a user types.
  if (args.size() == 2 && args[0] == kCompleteOption) {
    // Answered before parsing and outside the try block, so neither the settings nor the handlers
    // below play a part. Exactly two arguments count as a request; any other number goes on to
    // ParseCommandLine.
    return PrintCompletionWords(args[1], out) ? kExitCompleted : kExitUsageError;
  }
  try {
    // A malformed option is refused here, before any settings file is opened, and even when --help
    // stands on the same line.
    CommandLine line = ParseCommandLine(args);
    const std::string programSettings =
        SettingsPath(SettingsFolder(ProgramFolder(), UserConfigFolder()));
    // This replaces the options that parsing filled in. The settings file has to lie under the
    // assignments: with SubLineLength=30 in the file and --set SubLineLength=40, starting again
    // from the defaults gives 30 and then 40. Whatever is set on line.options by hand must come
    // after this line, or it is lost.
    line.options = CommandOptions(line, programSettings);
    // The user's words are looked for in the folder of the settings file in use, so --settings
    // moves both.
    const std::string& settings = line.settingsPath ? *line.settingsPath : programSettings;
    line.options.MeasureTextWidth = MakeLazyTextWidthMeasure();
    line.options.LoadYoDictionary = YoDictionaryAt(ProgramDataPath(ProgramFolder(), kYoTableName));
    line.options.LoadSpelling =
        SpellingDictionariesWith(JoinPath(FolderOf(settings), kUserWordsName));
    // Help comes before version and before the checks of the command, so "convert --help" needs no
    // pages. An unknown command with --help gets the general help, not an error.
    if (line.help) {
      const Command* command = line.command ? FindCommand(*line.command) : nullptr;
      if (command != nullptr) {
        PrintCommandHelp(*command, out);
      } else {
        PrintHelp(out);
      }
      return kExitCompleted;
    }
    if (line.version) {
      out << kProgram << " " << kVersion << "\n";
      return kExitCompleted;
    }
    // An empty argument list ends here too, with the usage status.
    if (!line.command) return Usage(err, "no command given");
    const Command* command = FindCommand(*line.command);
    if (command == nullptr) return Usage(err, "unknown command '" + *line.command + "'");
    // Besides checking, this fills in the conversion and may change ConvertAllCharacters. It
    // therefore follows the rebuilding of the options and comes before --verbose prints them.
    CheckForm(command->form, *line.command, line);
    CheckScriptingOptions(*command, line);
    CheckContradictions(*command, line.options);
    // --quiet wins when both are given. The line goes to the error stream, which keeps standard
    // output for results.
    if (line.verbose && !line.quiet) {
      err << kProgram
          << ": options:" << PrintableLine(KeyValues(command->command, line.options, {})) << "\n";
    }
    return RunPaths(*command, line, out, err, environment);
  } catch (const UsageError& error) {
    // Handlers are tried from the top, so the two specific ones stand before the general one and
    // keep their own wording and status.
    return Usage(err, error.what());
  } catch (const FileError& error) {
    TellFileError(err, error.path(), error.reason());
    return kExitFileError;
  } catch (const std::exception& error) {  // out of memory and the like
    // Anything else shares the status of file errors, which the help describes as "file or system
    // error".
    err << kProgram << ": " << PrintableLine(error.what()) << "\n";
    return kExitFileError;
  }
}

}  // namespace kestro::cli
