#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/app.hpp"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) then fails a write like a full disk, as an error the
  // command reports, instead of killing the program part way.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const kestro::cli::RunEnvironment environment{.in = &std::cin,
                                                .errIsTerminal = ::isatty(STDERR_FILENO) == 1};
  return kestro::cli::Run(args, std::cout, std::cerr, environment);
}
