// The commands of kestro-cli: how each is written on the command line and how it runs.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.hpp"
#include "cli/console_host.hpp"
#include "shell/command_table.hpp"

namespace kestro::cli {

struct CommandStreams {
  std::ostream& out;  // the status text
  std::ostream& err;  // messages
  ConsoleSetup console = {};
};

struct Command {
  ShellCommand command;  // its row in the table of commands, which names it
  CommandForm form;
  // Runs the command on a line that fits its form; returns its exit status. May throw
  // UsageError or FileError.
  int (*run)(ShellCommand command, const CommandLine& line, CommandStreams streams);
  std::string_view summary;  // one line for --help
};

// Every command, in the order --help lists them.
[[nodiscard]] std::span<const Command> Commands();

// The command named `name`; nullptr when none is.
[[nodiscard]] const Command* FindCommand(std::string_view name);

// Its name on the command line: "to-one-line".
[[nodiscard]] std::string_view NameOf(const Command& command);

// Its name with what it must be given: "delete --mask MASK PATH".
[[nodiscard]] std::string Synopsis(const Command& command);

}  // namespace kestro::cli
