// The commands of the window and of the command line, one row each: what the window and the
// command line call a command, what it does to one file, and what it leaves beside it. The
// window's buttons and menu, the command line and the directory runner all read this table.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "encoding/cyrillic.hpp"
#include "operations/frame.hpp"

namespace kestro {

enum class ShellCommand {
  kFixDelimiters,
  kCorrection,
  kToOneLine,
  kSetLength,
  kTestLength,
  kSpellCheck,
  kConvert,
  kUnixToDos,
  kHtmlSpaceFix,
  kAllInOne,
  kRenameOut,
  kDelete,
};

// How a command ended on one file.
enum class CommandResult {
  kDone,         // did its work, or found nothing to change
  kStopped,      // stopped before its work: a guard, the extension gate, an input of no use
  kNotReplaced,  // its result could not take the input's place
};

// One file for a command.
struct CommandTask {
  const OperationCall& call;  // the input, its output, and whether messages may be shown
  const ProcessingOptions& options;
  ConversionType conversion = 0;  // the code of a conversion (kConvert); 0 for the others
};

using CommandAction = CommandResult (*)(const CommandTask& task, OperationHost& host);

// The files a command works on, in the window's state.
enum class CommandFiles {
  // The file of the field, its output beside it; in directory mode every file of the folder
  // that matches the cbSubExt mask.
  kInput,
  // The file of the kind that cbOutExt selects beside OutFileName; in directory mode every
  // file of that kind in its folder. None while no kind is selected.
  kSelectedKind,
};

struct CommandRow {
  ShellCommand command;
  std::string_view name;          // on the command line: "to-one-line"
  std::string_view caption = {};  // the window's button or menu item; "" where it has none
  std::string_view control = {};  // that control's object name: "btnTextToOneLine"
  // What it does to one file.
  CommandAction run = nullptr;
  CommandFiles files = CommandFiles::kInput;
  bool overFolder = true;              // in directory mode, it runs on every file of the folder
  std::string_view logExtension = {};  // the log written beside the input; "" for none
  // It may make, replace or remove the file at the output path, which the out-file indicator
  // then follows.
  bool changesOutput = true;
  bool replacesInput = false;  // its result takes the input's place
  // The settings keys it reads (see KeysReadBy), and the commands it runs as its steps.
  std::span<const std::string_view> keys = {};
  std::span<const ShellCommand> steps = {};
};

// Every command, in the order the command line lists them.
[[nodiscard]] std::span<const CommandRow> CommandRows();

// The row of `command`.
[[nodiscard]] const CommandRow& CommandRowOf(ShellCommand command);

// The settings keys `command` reads, its own and its steps', in the order of OptionKeys().
[[nodiscard]] std::vector<std::string_view> KeysReadBy(ShellCommand command);

// A text encoding that the conversion reads or writes: a Cyrillic code page, or UTF-8.
struct TextPage {
  std::string_view name;                     // on the command line: "koi8-r"
  std::string_view caption;                  // in the window's menu: "koi8-R"
  std::string_view tag;                      // in its menu items' names: mnWin2KOI8R
  std::optional<CyrillicCodePage> codePage;  // none for UTF-8
};

// Every encoding, in the order the command line lists them.
[[nodiscard]] std::span<const TextPage> TextPages();

// The encoding named `name`, compared without regard to letter case; nullptr when none is.
[[nodiscard]] const TextPage* FindTextPage(std::string_view name);

// The conversion code from `from` to `to`: two different Cyrillic code pages, or Windows-1251
// with UTF-8 either way. None for any other pair.
[[nodiscard]] std::optional<ConversionType> ConversionBetween(const TextPage& from,
                                                              const TextPage& to);

}  // namespace kestro
