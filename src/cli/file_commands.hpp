// The commands of the window's mode row: replacing an input by its output, deleting a kind
// of file, "All in One", and any subtitle command over a folder (--dir).
#pragma once

#include "cli/commands.hpp"
#include "shell/shell_commands.hpp"

namespace kestro::cli {

// Runs `command` as the window would in the mode of the command line: on PATH with its
// output beside it, or, with --dir, over the folder and mask of PATH. Messages go to stderr,
// the last status text to stdout. Exit status 3 when a single-file run showed a message
// that stopped it (such as "Source File Not Present!!!").
int RunAsWindowCommand(ShellCommand command, const CommandLine& line, CommandStreams streams);

int RenameOutCommand(const CommandLine& line, CommandStreams streams);
int DeleteCommand(const CommandLine& line, CommandStreams streams);
int AllInOneCommand(const CommandLine& line, CommandStreams streams);

}  // namespace kestro::cli
