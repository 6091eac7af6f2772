/*
 * Prints the words of one kind, one a line, for the shell completion, taking them from the tables
 * the commands themselves use. An unknown kind prints nothing and gives false, which Run turns
 * into the usage status.
 */
#include "cli/completion.hpp"

#include "cli/commands.hpp"
#include "encoding/text_encoding.hpp"
#include "formats/subtitle_format.hpp"
#include "shell/command_table.hpp"
#include "shell/option_keys.hpp"

namespace kestro::cli {

bool PrintCompletionWords(std::string_view kind, std::ostream& out) {
  if (kind == "commands") {
    for (const Command& command : Commands())
      out << NameOf(command) << '\n';
  } else if (kind == "keys") {
    for (const OptionKey& key : OptionKeys())
      out << key.name << '\n';
  } else if (kind == "pages") {
    for (const TextPage& page : TextPages())
      out << page.name << '\n';
  } else if (kind == "encodings") {
    for (const std::string_view name : EncodingChoiceNames())
      out << name << '\n';
  } else if (kind == "formats") {
    // The formats are listed by hand, so a new one has to be added here to be offered.
    for (const SubtitleFormat format : {SubtitleFormat::kPlainText, SubtitleFormat::kSubRip,
                                        SubtitleFormat::kWebVtt, SubtitleFormat::kAss})
      out << FormatName(format) << '\n';
  } else {
    return false;
  }
  return true;
}

}  // namespace kestro::cli
