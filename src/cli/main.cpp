#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include "platform/win32.hpp"

#include <cstdio>
#include <string>

#include "cli/windows_console.hpp"
#include "platform/windows_text.hpp"
#else
#include <unistd.h>

#include <csignal>
#endif

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/app.hpp"
#include "cli/stop_signals.hpp"

#ifdef _WIN32
// The arguments come as Windows gives them, wide, so that a Russian file name or a UTF-8
// --set value arrives whole whatever the ANSI code page; the program takes them as UTF-8.
int wmain(int argc, wchar_t** argv) {
  kestro::cli::CatchStopSignals();
  std::vector<std::string> owned;
  owned.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i)
    owned.push_back(kestro::Utf8FromWide(argv[i]));
  const std::vector<std::string_view> args(owned.begin(), owned.end());
  // Standard input and output carry texts byte for byte, CR LF as it is.
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  kestro::cli::ConsoleStreamBuffer outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
  kestro::cli::ConsoleStreamBuffer errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
  // The progress line wipes itself with "\x1b[K", which a console takes only when asked to.
  DWORD errMode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &errMode) != 0) {
    ::SetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE),
                     errMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  err << std::unitbuf;  // messages appear as they are told, as std::cerr's do
  const kestro::cli::RunEnvironment environment{.in = &std::cin,
                                                .errIsTerminal = errBuffer.IsConsole()};
  int status = kestro::cli::Run(args, out, err, environment);
  kestro::cli::DieIfStopSignalled();  // after the run has cleaned up behind itself
  out.flush();
  if (!out && status == 0) {
    err << "kestro-cli: standard output: cannot be written\n";
    status = 1;
  }
  return status;
}
#else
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
#endif
