/*
 * Binds each shell command to the function that runs it on one file, and lists the text encodings
 * with the conversions between them. A CommandTask enters through a row's run pointer; a small
 * adapter unpacks it, calls the operation and folds the outcome into a CommandResult. AllInOne
 * builds a chain of steps instead and hands its result to ReplaceInputByOutput, which also serves
 * as a command of its own. KeysReadBy joins the keys of a row with those of its steps. The tables
 * are constant, so the spans, references and pointers handed out stay valid for the whole run.
 */
#include "shell/command_table.hpp"

#include <algorithm>

#include "operations/delimiters_fix.hpp"
#include "operations/file_conversion.hpp"
#include "operations/length_warnings.hpp"
#include "operations/line_cut.hpp"
#include "operations/path_guards.hpp"
#include "operations/spell_check.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"
#include "platform/file_system.hpp"
#include "shell/option_keys.hpp"
#include "shell/output_files.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using Operation = OperationOutcome (*)(const OperationCall&, const ProcessingOptions&,
                                       OperationHost&);

// Finding nothing to change counts as done; every other outcome counts as stopped. kNotReplaced
// cannot come from here, only from ReplaceInputByOutput.
CommandResult ResultOf(OperationOutcome outcome) {
  return outcome == OperationOutcome::kCompleted || outcome == OperationOutcome::kNothingToChange
             ? CommandResult::kDone
             : CommandResult::kStopped;
}

// The operation is a template argument, so each instance is a plain function of the CommandAction
// type and can stand in the constant table. An operation with a different parameter list needs an
// adapter first, as FixDelimitersAround is for TextDelimitersFix.
template <Operation operation>
CommandResult OperationOn(const CommandTask& task, OperationHost& host) {
  return ResultOf(operation(task.call, task.options, host));
}

// The commands fix both sides of every delimiter.
OperationOutcome FixDelimitersAround(const OperationCall& call, const ProcessingOptions& options,
                                     OperationHost& host) {
  return TextDelimitersFix(call, FixMode::kFixAround, options, host);
}

// The one action here that reads task.conversion, so its caller must have filled that in, for
// example from ConversionBetween; a task for another command leaves it at 0.
CommandResult Convert(const CommandTask& task, OperationHost& host) {
  BusyScope busy(host);  // the conversion keeps no busy cursor of its own
  const PageConversion pages = task.options.ConvertAllCharacters ? PageConversion::kAllCharacters
                                                                 : PageConversion::kLettersOnly;
  return ResultOf(
      ConvertFileCodePage(task.call.inputPath, task.call.outputPath, task.conversion, host, pages));
}

CommandResult UnixToDos(const CommandTask& task, OperationHost& host) {
  return ResultOf(RunUnixToDos(task.call.inputPath, task.call.outputPath, host));
}

CommandResult FixHtmlSpaces(const CommandTask& task, OperationHost& host) {
  BusyScope busy(host);  // already through the guards, not only the work
  return ResultOf(
      HtmlSpaceFix(task.call.inputPath, task.call.outputPath, task.call.interactive, host));
}

// The output path goes first, as the file to be renamed, and the input path second, as the name it
// takes. A refusal is kept apart from having nothing to do, because ProcessDirectory collects the
// names of the files that end as kNotReplaced.
CommandResult ReplaceInputByOutput(const CommandTask& task, OperationHost& host) {
  switch (RenameOutFile(task.call.outputPath, task.call.inputPath, task.call.interactive, host)) {
    case RenameResult::kReplaced:
      return CommandResult::kDone;
    case RenameResult::kNothingToDo:
      break;
    case RenameResult::kRefused:
      return CommandResult::kNotReplaced;
  }
  return CommandResult::kStopped;
}

// Fix delimiters, Text correction, Text to one line and Set length in one pass over the
// input, the result put in its place. The paths and the extension are the same for every
// step, so a stop there is told once; the steps themselves show no message.
CommandResult AllInOne(const CommandTask& task, OperationHost& host) {
  const OperationCall& call = task.call;
  // An output that is there already stops the command before the input is looked at, so the chain
  // does not start over a file it did not make. A directory run is not interactive and gets the
  // notice instead of the message.
  if (FileExists(call.outputPath)) {
    if (call.interactive) {
      host.ShowMessage(kOutputFileExistMessage);
    } else {
      host.Notice(call.inputPath, "passed over: its output file is there already");
    }
    return CommandResult::kStopped;
  }
  if (!InputPathIsUsable(call.inputPath, &call.outputPath, host)) return CommandResult::kStopped;
  if (!InputFormat(call.inputPath, task.options)) {
    host.Notice(call.inputPath, kUnsupportedInputReason);
    return CommandResult::kStopped;
  }
  // With the Russian typography rules a subtitle already within the length and the line
  // count keeps the lines its editor gave it.
  const ProcessingOptions& options = task.options;
  // The limits are the same options the cut step receives below. With a length of 40 and a count
  // of 2, a subtitle of two lines of 15 characters keeps its break; without the typography rules
  // the join step is given no limits.
  const OperationStep join = options.RussianTypography
                                 ? TextToOneLineStep({.maxLength = options.sedSubLineLength,
                                                      .maxLines = options.sedSubLineCount})
                                 : TextToOneLineStep();
  // The join must come before the cut: the cut then divides the whole text anew, while a join
  // after it would undo the new line breaks. Keep the order and the members in step with
  // kAllInOneSteps.
  const OperationStep steps[] = {TextDelimitersFixStep(FixMode::kFixAround),
                                 SubtitlesCorrectionStep(), join, TextLineCutStep(options)};
  // The same quiet call serves the chain and the replacement after it, so neither is asked to be
  // interactive, even when the command itself was.
  const OperationCall quiet{call.inputPath, call.outputPath, /*interactive=*/false};
  const OperationOutcome outcome = RunOperationChain(steps, quiet, options, host);
  // Only a result the chain wrote takes the input's place.
  if (outcome != OperationOutcome::kCompleted) return ResultOf(outcome);
  // From here the result can also be kNotReplaced: the chain did its work, but the output could
  // not take the input's place.
  return ReplaceInputByOutput({quiet, task.options}, host);
}

// The file to delete arrives as the input path, and the output path is not used. The answer is
// kDone whenever RemoveFile returns, whatever it did.
CommandResult Delete(const CommandTask& task, OperationHost& host) {
  RemoveFile(task.call.inputPath, task.call.interactive, host);
  return CommandResult::kDone;
}

// The settings keys each command reads. Every subtitle command reads its input in the
// encoding the Encoding key chooses.
constexpr std::string_view kFixDelimitersKeys[] = {"DelimitersFix",     "ExcludeFix",
                                                   "UseExclude",        "FixDelimitersMode",
                                                   "RussianTypography", kEncodingKey};
// Each name has to match an entry of OptionKeys() letter for letter, since KeysReadBy drops a name
// that has no such entry without a word. The order within a list does not matter.
constexpr std::string_view kToOneLineKeys[] = {"Delimiters",        "LineAddSpaceAfterDelimiters",
                                               "FirstNumber",       "SubtitleFullLength",
                                               "ExcludeFix",        "UseExclude",
                                               "FixDelimitersMode", "RussianTypography",
                                               kEncodingKey};
constexpr std::string_view kSetLengthKeys[] = {"SubLineLength",       "SubLineCount",
                                               "LineCutEqual",        "LineAnalySym",
                                               "LineReCut",           "DeltaSym",
                                               "FromTextEnd",         "BreakMode",
                                               "WideLetters",         "LineLengthDisbalance",
                                               "WriteLogOnSetLength", "RussianTypography",
                                               kEncodingKey};
constexpr std::string_view kCorrectionKeys[] = {"CaseCorrection",    "ChangeYo",  "ChangeApostroph",
                                                "RussianTypography", "RestoreYo", kEncodingKey};
constexpr std::string_view kTestLengthKeys[] = {"SubLineLength",
                                                "SubLineCount",
                                                "SubtitleFullLength",
                                                "TAGtest",
                                                "CheckPixelTextWidthMax",
                                                "PixelTextWidthMax",
                                                "CheckLineLengthDisbalance",
                                                "LineLengthDisbalance",
                                                "DisbalanceExcludeDialog",
                                                "CheckSubCntLinesMoreThatTruncCntSymbols",
                                                "MaxCharsPerSecond",
                                                "MinDurationMs",
                                                "MaxDurationMs",
                                                "MinGapMs",
                                                "CheckCueOrder",
                                                kEncodingKey};
constexpr std::string_view kSpellCheckKeys[] = {kEncodingKey};
// The encoding key is absent because the conversion code of the task already fixes both encodings.
constexpr std::string_view kConvertKeys[] = {kConvertAllCharactersKey};
// Serves KeysReadBy, which gathers the settings of these commands for the all-in-one row; what
// actually runs is the steps array in AllInOne. A step added to one belongs in the other too.
constexpr ShellCommand kAllInOneSteps[] = {ShellCommand::kFixDelimiters, ShellCommand::kCorrection,
                                           ShellCommand::kToOneLine, ShellCommand::kSetLength};

// Fields a row leaves out take the defaults of CommandRow: it works on the input, runs over
// folders, may change the output and has no log. A command that must not run over a folder
// therefore has to say so, as the convert row does. Each ShellCommand needs exactly one row,
// because CommandRowOf counts on finding it.
constexpr CommandRow kCommandRows[] = {
    {.command = ShellCommand::kFixDelimiters,
     .name = "fix-delimiters",
     .caption = "Fix Delimiters:",
     .control = "btnTextDelimitersFix",
     .run = OperationOn<FixDelimitersAround>,
     .logExtension = kTextDelimitersFixTraits.logExtension,
     .changesOutput = kTextDelimitersFixTraits.writesOutput,
     .keys = kFixDelimitersKeys},
    {.command = ShellCommand::kToOneLine,
     .name = "to-one-line",
     .caption = "Text To One Line",
     .control = "btnTextToOneLine",
     .run = OperationOn<TextToOneLine>,
     .logExtension = kTextToOneLineTraits.logExtension,
     .changesOutput = kTextToOneLineTraits.writesOutput,
     .keys = kToOneLineKeys},
    {.command = ShellCommand::kSetLength,
     .name = "set-length",
     .caption = "Set Length",
     .control = "btnTextLineCut",
     .run = OperationOn<TextLineCut>,
     .logExtension = kTextLineCutTraits.logExtension,
     .changesOutput = kTextLineCutTraits.writesOutput,
     .keys = kSetLengthKeys},
    {.command = ShellCommand::kCorrection,
     .name = "correct",
     .caption = "Text Correction",
     .control = "btnSubtitlesCorrection",
     .run = OperationOn<SubtitlesCorrection>,
     .logExtension = kSubtitlesCorrectionTraits.logExtension,
     .changesOutput = kSubtitlesCorrectionTraits.writesOutput,
     .keys = kCorrectionKeys},
    {.command = ShellCommand::kTestLength,
     .name = "test-length",
     .caption = "Test Length",
     .control = "btnTextLineTest",
     .run = OperationOn<TextLineTest>,
     .logExtension = kTextLineTestTraits.logExtension,
     .changesOutput = kTextLineTestTraits.writesOutput,
     .keys = kTestLengthKeys},
    {.command = ShellCommand::kSpellCheck,
     .name = "spell",
     .caption = "Spell Check",
     .control = "mnSpellCheck",
     .run = OperationOn<SpellCheck>,
     .logExtension = kSpellCheckTraits.logExtension,
     .changesOutput = kSpellCheckTraits.writesOutput,
     .keys = kSpellCheckKeys},
    // The window offers one menu item for each pair of encodings it converts between.
    {.command = ShellCommand::kConvert,
     .name = "convert",
     .run = Convert,
     .overFolder = false,
     .keys = kConvertKeys},
    {.command = ShellCommand::kUnixToDos,
     .name = "unix-to-dos",
     .caption = "Unix to DOS",
     .control = "mnUnixToDOS",
     .run = UnixToDos,
     .overFolder = false},
    {.command = ShellCommand::kHtmlSpaceFix,
     .name = "html-space-fix",
     .caption = "HTML space fix",
     .control = "mnHTMLspaceFix",
     .run = FixHtmlSpaces,
     .overFolder = false},
    {.command = ShellCommand::kAllInOne,
     .name = "all-in-one",
     .caption = "Convert [All in One]",
     .control = "btnAllInOne",
     .run = AllInOne,
     .replacesInput = true,
     .steps = kAllInOneSteps},
    {.command = ShellCommand::kRenameOut,
     .name = "rename-out",
     .caption = "Rename out-File",
     .control = "btnRenameFile",
     .run = ReplaceInputByOutput,
     .replacesInput = true},
    {.command = ShellCommand::kDelete,
     .name = "delete",
     .caption = "Delete File:",
     .control = "btnDeleteFile",
     .run = Delete,
     .files = CommandFiles::kSelectedKind},
};

// An empty code page stands for UTF-8, and ConversionBetween relies on that, so only one row may
// leave it empty. Names must differ in more than letter case, as FindTextPage takes the first
// match.
constexpr TextPage kTextPages[] = {
    {"win1251", "win1251", "Win", CyrillicCodePage::kWin1251},
    {"cp866", "cp866", "Alt", CyrillicCodePage::kCp866},
    {"iso-8859-5", "ISO-8859-5", "ISO", CyrillicCodePage::kIso8859_5},
    {"koi8-r", "koi8-R", "KOI8R", CyrillicCodePage::kKoi8R},
    {"mac", "Mac", "Mac", CyrillicCodePage::kMacCyrillic},
    {"utf8", "UTF8", "UTF8", std::nullopt},
};

}  // namespace

std::span<const CommandRow> CommandRows() {
  return kCommandRows;
}

// The search result is dereferenced without a test for the end, which holds as long as every
// ShellCommand has its row.
const CommandRow& CommandRowOf(ShellCommand command) {
  return *std::find_if(std::begin(kCommandRows), std::end(kCommandRows),
                       [&](const CommandRow& row) { return row.command == command; });
}

// Works in two passes: the first gathers names as the rows give them, repeats included, and the
// second picks them out in the order of OptionKeys().
std::vector<std::string_view> KeysReadBy(ShellCommand command) {
  std::vector<std::string_view> named;
  const auto gather = [&named](const CommandRow& row) {
    named.insert(named.end(), row.keys.begin(), row.keys.end());
  };
  const CommandRow& row = CommandRowOf(command);
  gather(row);
  // Goes one level deep: the steps of a step are not followed, so a row used as a step must list
  // its own keys directly.
  for (const ShellCommand step : row.steps)
    gather(CommandRowOf(step));
  std::vector<std::string_view> keys;
  // Walking the known keys instead of the gathered names gives the order and drops repeats: for
  // kAllInOne, "RussianTypography" is gathered four times but returned once.
  for (const OptionKey& key : OptionKeys()) {
    if (std::find(named.begin(), named.end(), key.name) != named.end()) keys.push_back(key.name);
  }
  return keys;
}

std::span<const TextPage> TextPages() {
  return kTextPages;
}

// Both sides are folded and compared whole: "KOI8-R" finds "koi8-r", while "utf-8" finds nothing
// because the table spells it "utf8".
const TextPage* FindTextPage(std::string_view name) {
  const std::string folded = FoldCase(name);
  for (const TextPage& page : kTextPages) {
    if (FoldCase(page.name) == folded) return &page;
  }
  return nullptr;
}

// Both code pages must be present before they are compared by value. koi8-r to cp866 takes this
// first branch; win1251 to win1251 fails it, and the two tests below as well, and so gives none.
std::optional<ConversionType> ConversionBetween(const TextPage& from, const TextPage& to) {
  if (from.codePage && to.codePage && *from.codePage != *to.codePage) {
    return CyrillicConversion(*from.codePage, *to.codePage);
  }
  // An empty optional does not equal a code page, so UTF-8 to UTF-8 matches neither test. koi8-r
  // to utf8 gives none too, since UTF-8 pairs only with Windows-1251.
  if (from.codePage == CyrillicCodePage::kWin1251 && !to.codePage) return kWin1251ToUtf8;
  if (!from.codePage && to.codePage == CyrillicCodePage::kWin1251) return kUtf8ToWin1251;
  return std::nullopt;
}

}  // namespace kestro
