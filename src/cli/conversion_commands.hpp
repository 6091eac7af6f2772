// The file conversions as commands.
#pragma once

#include "cli/commands.hpp"

namespace kestro::cli {

int ConvertCommand(const CommandLine& line, CommandStreams streams);
int UnixToDosCommand(const CommandLine& line, CommandStreams streams);
int HtmlSpaceFixCommand(const CommandLine& line, CommandStreams streams);

}  // namespace kestro::cli
