/*
 * Ties each command to the parts its line may hold, the function that runs it and its help text,
 * in one constant table. A caller finds a row by name, has the line checked against the row's
 * form, and only then calls its run function, which takes the first PATH without testing that
 * there is one. The names live in the shell's command table, and the synopsis is built from the
 * form, so neither is written twice.
 */
#include "cli/commands.hpp"

#include <algorithm>

#include "cli/file_commands.hpp"

namespace kestro::cli {
namespace {

// The commands of the window's buttons: PATH may be a folder with a mask (--dir).
constexpr CommandForm kWindowForm = {{{Part::kMask, Takes::kNo},
                                      {Part::kPath, Takes::kMust},
                                      {Part::kPages, Takes::kNo},
                                      {Part::kFolder, Takes::kMay},
                                      {Part::kOut, Takes::kMay}}};
// --out is checked first, so a line with --out and no PATH is told about --out rather than the
// missing PATH.
constexpr CommandForm kNoOutputForm = {{{Part::kOut, Takes::kNo},
                                        {Part::kMask, Takes::kNo},
                                        {Part::kPath, Takes::kMust},
                                        {Part::kPages, Takes::kNo},
                                        {Part::kFolder, Takes::kMay}}};
// The mask comes before PATH both in the check and in the synopsis. A form rules on each part by
// itself: --dir and --out may each be given here, and StateFor turns down the two together, as
// well as a mask it does not know.
constexpr CommandForm kDeleteForm = {{{Part::kMask, Takes::kMust},
                                      {Part::kPath, Takes::kMust},
                                      {Part::kPages, Takes::kNo},
                                      {Part::kFolder, Takes::kMay},
                                      {Part::kOut, Takes::kMay}}};
// The conversions of the window's menu work on one file.
constexpr CommandForm kConvertForm = {{{Part::kPages, Takes::kMust},
                                       {Part::kFolder, Takes::kNo},
                                       {Part::kMask, Takes::kNo},
                                       {Part::kPath, Takes::kMust},
                                       {Part::kOut, Takes::kMay}}};
// With the folder ruled out, RunOnOneFile does not hand these commands on to RunAsWindowCommand.
constexpr CommandForm kFileForm = {{{Part::kPages, Takes::kNo},
                                    {Part::kFolder, Takes::kNo},
                                    {Part::kMask, Takes::kNo},
                                    {Part::kPath, Takes::kMust},
                                    {Part::kOut, Takes::kMay}}};

// A row's form and run function must agree: each form here demands a PATH because the run
// functions read arguments.front(), which is undefined on an empty vector. Rows with RunOnOneFile
// still reach RunAsWindowCommand when --dir is given.
const Command kCommands[] = {
    {ShellCommand::kFixDelimiters, kWindowForm, RunOnOneFile,
     "put the spaces around the delimiters (DelimitersFix) right; log in PATH.fix"},
    {ShellCommand::kToOneLine, kWindowForm, RunOnOneFile,
     "join every paragraph into one line; log long lines in PATH.full"},
    {ShellCommand::kSetLength, kWindowForm, RunOnOneFile,
     "cut lines longer than SubLineLength (LineCutEqual: into equal lines); log in PATH.log "
     "with WriteLogOnSetLength=1"},
    {ShellCommand::kCorrection, kWindowForm, RunOnOneFile,
     "correct NUL bytes, end spaces, dashes, double spaces (and, when set, CaseCorrection, "
     "ChangeYo or RestoreYo, ChangeApostroph); log in PATH.corr"},
    {ShellCommand::kTestLength, kNoOutputForm, RunOnOneFile,
     "check every subtitle against the length limits; warnings in PATH.len (no output file)"},
    {ShellCommand::kSpellCheck, kNoOutputForm, RunOnOneFile,
     "list the words the Russian dictionary (hunspell-ru) and KestroWords.txt beside the "
     "settings file do not know, with suggestions, in PATH.spell (no output file)"},
    {ShellCommand::kConvert, kConvertForm, RunConversion,
     "convert the text between win1251, cp866, iso-8859-5, koi8-r, mac and utf8 "
     "(utf8 with win1251 only; --from auto: as the input looks); every character both have, "
     "or with --letters-only the 64 letters alone"},
    {ShellCommand::kUnixToDos, kFileForm, RunOnOneFile,
     "turn the LF line ends of a .txt file into CR LF"},
    {ShellCommand::kHtmlSpaceFix, kFileForm, RunOnOneFile,
     "add a space to every line of an .htm/.html file that does not end in a tag bracket"},
    {ShellCommand::kAllInOne, kWindowForm, RunAsWindowCommand,
     "fix delimiters, correct, join and cut, each result replacing the input"},
    {ShellCommand::kRenameOut, kWindowForm, RunAsWindowCommand,
     "replace PATH by its output file (PATH with .out)"},
    {ShellCommand::kDelete, kDeleteForm, RunAsWindowCommand,
     "delete PATH's file of the kind MASK (such as *.len) beside its output"},
};

// kPath leaves the switch for the return below it, so a value outside the enumerators also yields
// a text.
std::string_view SyntaxOf(Part part) {
  switch (part) {
    case Part::kOut:
      return "--out FILE";
    case Part::kPages:
      return "--from PAGE --to PAGE";
    case Part::kMask:
      return "--mask MASK";
    case Part::kFolder:
      return "--dir";
    case Part::kPath:
      break;
  }
  return "PATH...";
}

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

// Compares whole names, case included, from the top of the table. The pointer is into the static
// table, so it stays valid and the caller does not free it.
const Command* FindCommand(std::string_view name) {
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& command) { return NameOf(command) == name; });
  return found == std::end(kCommands) ? nullptr : &*found;
}

std::string_view NameOf(const Command& command) {
  return CommandRowOf(command.command).name;
}

std::string Synopsis(const Command& command) {
  std::string synopsis(NameOf(command));
  for (const PartRule rule : command.form) {
    // Optional parts are left out, and the rest follow the form's checking order: kConvertForm
    // gives the name, then " --from PAGE --to PAGE PATH...". Reordering a form therefore changes
    // this text too.
    if (rule.takes == Takes::kMust) synopsis.append(" ").append(SyntaxOf(rule.part));
  }
  return synopsis;
}

}  // namespace kestro::cli
