#include <iostream>
#include <string_view>
#include <vector>

#include "cli/app.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return kestro::cli::Run(args, std::cout, std::cerr);
}
