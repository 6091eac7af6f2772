#include "cli/app.hpp"

#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/console_host.hpp"
#include "cli/lazy_measure.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "shell/settings.hpp"

namespace kestro::cli {
namespace {

constexpr std::string_view kProgram = kProgramName;
constexpr std::string_view kVersion = "0.1.0";

void PrintHelp(std::ostream& out) {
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
      << "  --verbose        tell the encoding each input was read in\n"
      << "  --from PAGE, --to PAGE  the code pages of convert (--from auto: as the input\n"
      << "                   looks; --verbose tells which)\n"
      << "  --letters-only   convert moves the 64 Russian letters alone and lets every other\n"
      << "                   byte through as it is; by default every character both pages\n"
      << "                   have is converted, and what the target lacks is left out and told\n"
      << "  --dir            PATH is a folder with a mask (/subs/*.txt, *.tx, *.srt, *.vtt\n"
      << "                   or *.ass): the command runs on every matching file, without\n"
      << "                   messages\n"
      << "  --mask MASK      the kind of file delete removes, such as *.len\n"
      << "  --settings FILE  read the options from FILE (default: KestroSet.ini beside the\n"
      << "                   program, when it exists); --set applies after it\n"
      << "  --help, -h       show this help\n"
      << "  --version        show the version\n\n"
      << "Exit status:\n"
      << "  0  done\n"
      << "  1  file or system error, or a subtitle file that is not of its format (the line\n"
      << "     on stderr names the path and the cause, or the line that does not fit)\n"
      << "  2  usage error\n"
      << "  3  stopped before doing its work, with one line on stderr saying why: the output\n"
      << "     exists, the input is missing or a folder, an unsupported extension, a file\n"
      << "     unix-to-dos or html-space-fix has nothing to do for, a result that could not\n"
      << "     replace its input (" << ListNames(replacing, ", ")
      << "); with --dir, any file passed over\n";
}

int Usage(std::ostream& err, std::string_view problem) {
  err << kProgram << ": " << PrintableLine(problem) << " (see " << kProgram << " --help)\n";
  return kExitUsageError;
}

}  // namespace

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    CommandLine line = ParseCommandLine(args);
    line.options = CommandOptions(line, SettingsPath(ProgramFolder()));
    line.options.MeasureTextWidth = MakeLazyTextWidthMeasure();
    if (line.help) {
      PrintHelp(out);
      return kExitCompleted;
    }
    if (line.version) {
      out << kProgram << " " << kVersion << "\n";
      return kExitCompleted;
    }
    if (!line.command) return Usage(err, "no command given");
    const Command* command = FindCommand(*line.command);
    if (command == nullptr) return Usage(err, "unknown command '" + *line.command + "'");
    CheckForm(command->form, *line.command, line);
    return command->run(command->command, line, CommandStreams{out, err});
  } catch (const UsageError& error) {
    return Usage(err, error.what());
  } catch (const FileError& error) {
    err << kProgram << ": " << PrintableLine(error.path()) << ": " << PrintableLine(error.reason())
        << "\n";
    return kExitFileError;
  } catch (const std::exception& error) {  // out of memory and the like
    err << kProgram << ": " << PrintableLine(error.what()) << "\n";
    return kExitFileError;
  }
}

}  // namespace kestro::cli
