/*
 * Reads the command line in stages and refuses a bad one by throwing UsageError. ParseCommandLine
 * sorts the arguments into a CommandLine without asking whether the command exists or takes those
 * options. CommandOptions then builds the options from the defaults, a settings file and the
 * stored assignments, and CheckForm holds the line against the form of its command. That order is
 * needed because CheckForm also writes to the line's options, which a later rebuilding would
 * overwrite.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <variant>

#include "cli/commands.hpp"
#include "encoding/utf8.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "shell/command_table.hpp"
#include "shell/ini_file.hpp"
#include "shell/option_keys.hpp"
#include "shell/settings.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "--name=value" or "--name value": the value, taking the next argument when needed.
std::string TakeValue(std::span<const std::string_view> args, std::size_t& i,
                      std::string_view name) {
  // Expects an argument that IsOption has matched to `name`. For "--out=a.txt" the sign stands at
  // index 5 and the rest is the value; "--out=" gives an empty one. For "--out a.txt" the index
  // moves on to the value, so the caller's loop does not read it again as an argument.
  const std::string_view arg = args[i];
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    return std::string(arg.substr(name.size() + 1));
  }
  // The next argument is taken whatever it looks like, so "--out --force" names a file "--force";
  // only the end of the list is an error.
  if (i + 1 >= args.size()) throw UsageError("option " + std::string(name) + " needs a value");
  return std::string(args[++i]);
}

bool IsOption(std::string_view arg, std::string_view name) {
  // The sign must follow the name directly, so "--outer=x" is not taken for --out. The size test
  // keeps the index inside the argument.
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                         arg[name.size()] == '=');
}

// `mayBeAuto`: the option may also be "auto", which the message then names.
const TextPage& PageOf(const std::optional<std::string>& name, std::string_view option,
                       std::string_view command, bool mayBeAuto = false) {
  if (!name) throw UsageError(std::string(command) + " needs " + std::string(option) + " PAGE");
  const TextPage* page = FindTextPage(*name);
  if (page == nullptr) {
    std::vector<std::string_view> names;
    for (const TextPage& known : TextPages())
      names.push_back(known.name);
    // This only completes the message: ConversionOf returns before it looks up --from when that is
    // "auto".
    if (mayBeAuto) names.push_back("auto");
    throw UsageError("unknown page " + Quoted(*name) + " (" + ListNames(names, " or ") + ")");
  }
  return *page;
}

ConversionType ConversionOf(const CommandLine& line, std::string_view command) {
  // --to is looked at first, so a line with both pages wrong is told of --to.
  const TextPage& to = PageOf(line.toPage, "--to", command);
  if (line.fromAuto) return 0;  // the input tells, when it is read
  const TextPage& from = PageOf(line.fromPage, "--from", command, true);
  const std::optional<ConversionType> conversion = ConversionBetween(from, to);
  if (!conversion) {
    throw UsageError("cannot convert from " + std::string(from.name) + " to " +
                     std::string(to.name));
  }
  return *conversion;
}

// Whether a --set of the command line names `key`.
bool Assigns(const CommandLine& line, std::string_view key) {
  // Both names are folded because keys may be typed in any letter case: "convertallcharacters=0"
  // counts as naming ConvertAllCharacters. The stored assignments have passed ApplySetting, so
  // each holds the "=" that ends its key.
  const std::string folded = FoldCase(key);
  return std::any_of(line.assignments.begin(), line.assignments.end(),
                     [&](const std::string& assignment) {
                       return FoldCase(TextBeforeChar(assignment, '=')) == folded;
                     });
}

// The command that takes `part`, to say where an option belongs.
std::string OwnerOf(Part part) {
  // Gives the first command in table order that accepts the part, so a message names one owner
  // even if there are several. The result is empty when no command takes it.
  for (const Command& command : Commands()) {
    for (const PartRule rule : command.form) {
      if (rule.part == part && rule.takes != Takes::kNo) return std::string(NameOf(command));
    }
  }
  return {};
}

// Checks one rule of a form. kNo refuses what the user gave and kMust demands it; where neither
// test applies, the option is free to be there or not.
void CheckPart(PartRule rule, std::string_view name, CommandLine& line) {
  const std::string command(name);
  switch (rule.part) {
    case Part::kOut:
      if (rule.takes == Takes::kNo && line.outPath) {
        throw UsageError(command + " writes no output file; --out does not apply");
      }
      // Two inputs would both be written to the one file named, so --out with a.srt and b.srt is
      // refused, and the message tells the count of 2.
      if (line.outPath && line.arguments.size() > 1) {
        throw UsageError("--out names the output of one PATH, not of " +
                         std::to_string(line.arguments.size()));
      }
      break;
    case Part::kPages:
      if (rule.takes == Takes::kNo && (line.fromPage || line.toPage)) {
        throw UsageError("--from and --to belong to " + OwnerOf(Part::kPages));
      }
      if (rule.takes == Takes::kNo && line.lettersOnly) {
        throw UsageError("--letters-only belongs to " + OwnerOf(Part::kPages));
      }
      if (rule.takes != Takes::kNo) {
        // Both pages are needed from here on, except that "--from auto" leaves the conversion at
        // 0.
        line.conversion = ConversionOf(line, name);
        // All characters unless this command line asks otherwise: the value of the
        // settings file is the window's choice.
        if (line.lettersOnly) {
          // --letters-only wins even over a --set of the same key.
          line.options.ConvertAllCharacters = false;
        } else if (!Assigns(line, kConvertAllCharactersKey)) {
          // Reached when the command line says nothing of the key, so a 0 from the settings file
          // is replaced. When a --set names it, neither branch runs and the value from
          // CommandOptions stands.
          line.options.ConvertAllCharacters = true;
        }
      }
      break;
    case Part::kMask:
      if (rule.takes == Takes::kNo && line.mask) {
        throw UsageError("--mask belongs to " + OwnerOf(Part::kMask));
      }
      if (rule.takes == Takes::kMust && !line.mask) {
        throw UsageError(command + " needs --mask MASK, such as *.len");
      }
      break;
    case Part::kFolder:
      if (rule.takes == Takes::kNo && line.directory) {
        throw UsageError(command + " works on one file; --dir does not apply");
      }
      break;
    case Part::kPath:
      // The rule's `takes` is not looked at: a form that holds this part needs at least one PATH.
      if (line.arguments.empty()) throw UsageError(command + " needs a PATH");
      break;
  }
}

}  // namespace

std::string ListNames(std::span<const std::string_view> names, std::string_view last) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // `last` goes before the final name only: a, b and c with " or " give "a, b or c". At index 1,
    // 2 < 3 picks the comma; at index 2, 3 < 3 fails and picks `last`. A single name gets no
    // separator, and an empty list gives an empty text.
    if (i > 0) list += i + 1 < names.size() ? ", " : last;
    list += names[i];
  }
  return list;
}

void CheckForm(const CommandForm& form, std::string_view name, CommandLine& line) {
  // The first rule broken throws, so the order of the form decides which of several mistakes is
  // told.
  for (const PartRule rule : form)
    CheckPart(rule, name, line);
}

void ApplySetting(ProcessingOptions& options, std::string_view assignment) {
  // Only the first "=" divides, so a value may hold more of them: "Delimiters=,=!" sets ",=!".
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("--set takes KEY=VALUE, not " + Quoted(assignment));
  }
  const std::string_view name = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  const OptionKey* key = FindOptionKey(name);
  if (key == nullptr) throw UsageError("unknown option key " + Quoted(name));
  std::string converted(value);
  // Text options are kept in Windows-1251 while arguments come in UTF-8, so these alone are
  // converted. A character that the page lacks is refused here instead of being dropped unseen.
  if (std::holds_alternative<std::string ProcessingOptions::*>(key->field)) {
    std::optional<std::string> win1251 = Utf8ToWin1251Exact(value);
    if (!win1251) {
      throw UsageError("value of " + std::string(key->name) +
                       " is not UTF-8 text that Windows-1251 can hold: " + Quoted(value));
    }
    converted = std::move(*win1251);
  }
  if (!SetOptionValue(options, *key, converted)) {
    // The kind of field decides the message: one with named values lists them, so the user sees
    // what would be accepted.
    if (const auto* named = std::get_if<NamedField>(&key->field)) {
      throw UsageError("value of " + std::string(key->name) + " is none of " +
                       ListNames(named->names(), " or ") + ": " + Quoted(value));
    }
    throw UsageError("value of " + std::string(key->name) +
                     " is not a decimal integer: " + Quoted(value));
  }
}

ProcessingOptions CommandOptions(const CommandLine& line, const std::string& programSettings) {
  ProcessingOptions options = ProcessingOptions::ForMissingKeys();
  // A file named by --settings replaces the program's own, which is then not read at all. Only the
  // program's own file is tested for existence first; without it the defaults stand.
  if (line.settingsPath) {
    LoadOptions(IniFile::Read(*line.settingsPath), options);
  } else if (FileExists(programSettings)) {
    LoadOptions(IniFile::Load(programSettings), options);
  }
  // Applied in the order typed, so of SubLineLength=40 and SubLineLength=42 the second stays.
  for (const std::string& assignment : line.assignments)
    ApplySetting(options, assignment);
  // Comes last and without a condition: the format follows --format alone, and without that option
  // it is left unset.
  options.Format = line.format;
  return options;
}

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  line.options = ProcessingOptions::ForMissingKeys();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is too short to be an option and passes as a PATH, which stands for standard
    // input. After "--" everything is an argument, so a file named "-x.srt" can be given, and a
    // second "--" is an argument too.
    const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
    if (!isOption) {
      if (!line.command) {
        line.command = arg;
      } else {
        line.arguments.emplace_back(arg);
      }
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (IsOption(arg, "--set")) {
      line.assignments.push_back(TakeValue(args, i, "--set"));
      // Applying it at once checks the key and value while parsing; the stored text is what
      // CommandOptions applies again over the settings file.
      ApplySetting(line.options, line.assignments.back());
    } else if (IsOption(arg, "--encoding")) {
      const std::string name = TakeValue(args, i, "--encoding");
      if (!ParseEncodingChoice(name)) {
        throw UsageError("unknown encoding " + Quoted(name) + " (" +
                         ListNames(EncodingChoiceNames(), " or ") + ")");
      }
      // Stored as an ordinary assignment, so --encoding and a --set of the same key follow one
      // rule: the later wins. The name was tested first to give an error that speaks of encodings.
      line.assignments.push_back(std::string(kEncodingKey) + "=" + name);
      ApplySetting(line.options, line.assignments.back());
    } else if (IsOption(arg, "--format")) {
      const std::string name = TakeValue(args, i, "--format");
      line.format = FormatOfName(name);
      if (!line.format)
        throw UsageError("unknown format " + Quoted(name) + " (txt, srt, vtt or ass)");
      line.options.Format = line.format;
    } else if (arg == "--verbose") {
      line.verbose = true;
    } else if (arg == "--dir") {
      line.directory = true;
    } else if (IsOption(arg, "--mask")) {
      // As with the other options that hold one value, a repeated one replaces the earlier,
      // whereas assignments add up.
      line.mask = TakeValue(args, i, "--mask");
    } else if (IsOption(arg, "--settings")) {
      line.settingsPath = TakeValue(args, i, "--settings");
    } else if (IsOption(arg, "--out")) {
      line.outPath = TakeValue(args, i, "--out");
    } else if (arg == "--force") {
      line.force = true;
    } else if (arg == "--strict") {
      line.strict = true;
    } else if (arg == "--json") {
      line.json = true;
    } else if (arg == "--dry-run") {
      line.dryRun = true;
    } else if (arg == "--quiet" || arg == "-q") {
      line.quiet = true;
    } else if (IsOption(arg, "--log")) {
      line.logPath = TakeValue(args, i, "--log");
    } else if (arg == "--letters-only") {
      line.lettersOnly = true;
    } else if (IsOption(arg, "--from")) {
      line.fromPage = TakeValue(args, i, "--from");
      // Set anew for every --from, so "--from auto --from cp866" ends with the flag off.
      line.fromAuto = FoldCase(*line.fromPage) == "auto";
    } else if (IsOption(arg, "--to")) {
      line.toPage = TakeValue(args, i, "--to");
    } else {
      // Options without a value are compared whole, so "--verbose=1" ends up here.
      throw UsageError("unknown option " + Quoted(arg));
    }
  }
  // Done after the loop, so the messages above quote arguments as they were typed. The mask is not
  // among the texts changed.
  for (std::string& path : line.arguments)
    UseNativeSeparators(path);
  // Pointers let the loop change the members themselves; those not given are skipped.
  for (std::optional<std::string>* path : {&line.outPath, &line.settingsPath, &line.logPath}) {
    if (*path) UseNativeSeparators(**path);
  }
  return line;
}

}  // namespace kestro::cli
