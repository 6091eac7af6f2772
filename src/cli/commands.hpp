// The commands of kestro-cli.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/command_line.hpp"

namespace kestro::cli {

struct CommandStreams {
  std::ostream& out;
  std::ostream& err;
};

struct Command {
  std::string_view name;
  std::string_view synopsis;  // "to-one-line PATH"
  std::string_view summary;   // one line for --help
  // Runs the command; returns its exit status. May throw UsageError or FileError.
  int (*run)(const CommandLine& line, CommandStreams streams);
};

[[nodiscard]] std::span<const Command> Commands();

}  // namespace kestro::cli
