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
    {"correct", "correct PATH",
     "correct NUL bytes, end spaces, dashes, double spaces (and, when set, CaseCorrection, "
     "ChangeYo, ChangeApostroph); log in PATH.corr",
     CorrectCommand},
    {"test-length", "test-length PATH",
     "check every subtitle against the length limits; warnings in PATH.len (no output file)",
     TestLengthCommand},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

}  // namespace kestro::cli
