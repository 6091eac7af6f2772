#include "cli/commands.hpp"

#include "cli/conversion_commands.hpp"
#include "cli/file_commands.hpp"
#include "cli/operation_commands.hpp"

namespace kestro::cli {
namespace {

const Command kCommands[] = {
    {"fix-delimiters", "fix-delimiters PATH",
     "put the spaces around the delimiters (DelimitersFix) right; log in PATH.fix",
     FixDelimitersCommand},
    {"to-one-line", "to-one-line PATH",
     "join every paragraph into one line; log long lines in PATH.full", ToOneLineCommand},
    {"set-length", "set-length PATH",
     "cut lines longer than SubLineLength (LineCutEqual: into equal lines); log in PATH.log "
     "with WriteLogOnSetLength=1",
     SetLengthCommand},
    {"correct", "correct PATH",
     "correct NUL bytes, end spaces, dashes, double spaces (and, when set, CaseCorrection, "
     "ChangeYo, ChangeApostroph); log in PATH.corr",
     CorrectCommand},
    {"test-length", "test-length PATH",
     "check every subtitle against the length limits; warnings in PATH.len (no output file)",
     TestLengthCommand},
    {"convert", "convert --from PAGE --to PAGE PATH",
     "convert the text between win1251, cp866, iso-8859-5, koi8-r, mac and utf8 "
     "(utf8 with win1251 only)",
     ConvertCommand},
    {"unix-to-dos", "unix-to-dos PATH", "turn the LF line ends of a .txt file into CR LF",
     UnixToDosCommand},
    {"html-space-fix", "html-space-fix PATH",
     "add a space to every line of an .htm/.html file that does not end in a tag bracket",
     HtmlSpaceFixCommand},
    {"all-in-one", "all-in-one PATH",
     "fix delimiters, correct, join and cut, each result replacing the input", AllInOneCommand},
    {"rename-out", "rename-out PATH", "replace PATH by its output file (PATH with .out)",
     RenameOutCommand},
    {"delete", "delete --mask MASK PATH",
     "delete PATH's file of the kind MASK (such as *.len) beside its output", DeleteCommand},
};

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

}  // namespace kestro::cli
