// Runs kestro-cli in the test process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.hpp"

namespace kestro::test_support {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::Run(views, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kestro::test_support
