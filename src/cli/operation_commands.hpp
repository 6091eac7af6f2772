// The subtitle operations as commands: one PATH, an output beside it or at --out.
#pragma once

#include "cli/commands.hpp"

namespace kestro::cli {

int FixDelimitersCommand(const CommandLine& line, CommandStreams streams);
int ToOneLineCommand(const CommandLine& line, CommandStreams streams);
int SetLengthCommand(const CommandLine& line, CommandStreams streams);
int CorrectCommand(const CommandLine& line, CommandStreams streams);
int TestLengthCommand(const CommandLine& line, CommandStreams streams);

}  // namespace kestro::cli
