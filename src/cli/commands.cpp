#include "cli/commands.hpp"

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
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

}  // namespace kestro::cli
