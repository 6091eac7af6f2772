// The two ways a command runs: on the one PATH of the command line, or as the window would
// run it in the mode of the command line.
#pragma once

#include "cli/commands.hpp"

namespace kestro::cli {

// Runs `command` interactively on PATH, its output beside it or at --out (with --dir, as
// RunAsWindowCommand does). Messages go to stderr as they come, the last status text to
// stdout at the end. Exit status 3 when it stopped before its work.
int RunOnOneFile(ShellCommand command, const CommandLine& line, CommandStreams streams);

// Runs convert as RunOnOneFile does, with --from auto taking the source from the input's
// first bytes: a page or UTF-8 it is plainly in, Windows-1251 when that is not plain, the
// input copied when it is in the target already. An input in UTF-16, or in a page that
// converts only to win1251, stops with one line on stderr (exit status 3).
int RunConversion(ShellCommand command, const CommandLine& line, CommandStreams streams);

// Runs `command` as the window would in the mode of the command line: on PATH with its
// output beside it, or, with --dir, over the folder and mask of PATH. Messages go to stderr,
// the last status text to stdout. Exit status 3 when a single-file run showed a message
// that stopped it (such as "Source File Not Present!!!").
int RunAsWindowCommand(ShellCommand command, const CommandLine& line, CommandStreams streams);

}  // namespace kestro::cli
