#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/app.hpp"
#include "cli/stop_signals.hpp"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) then fails a write like a full disk, as an error the
  // command reports, instead of killing the program part way.
  std::signal(SIGXFSZ, SIG_IGN);
  kestro::cli::CatchStopSignals();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const kestro::cli::RunEnvironment environment{.in = &std::cin,
                                                .errIsTerminal = ::isatty(STDERR_FILENO) == 1};
  int status = kestro::cli::Run(args, std::cout, std::cerr, environment);
  kestro::cli::DieIfStopSignalled();  // after the run has cleaned up behind itself
  // What went to standard output must have arrived: a full disk or a closed pipe is an error.
  std::cout.flush();
  if (!std::cout && status == 0) {
    std::cerr << "kestro-cli: standard output: cannot be written\n";
    status = 1;
  }
  return status;
}
