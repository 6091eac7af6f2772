// The frame's plain line loop handling every line unchanged: the floor under every
// subtitle operation. Usage: kestro-bench-frame INPUT.txt OUTPUT
#include <cstdio>
#include <exception>

#include "operations/frame.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT.txt OUTPUT\n", argv[0]);
    return 2;
  }
  kestro::OperationTraits traits;
  traits.logExtension = "benchlog";
  kestro::SilentHost host;
  const kestro::ProcessingOptions options;
  try {
    const auto outcome = kestro::RunOperation(
        traits, {argv[1], argv[2], false}, options, host, [](kestro::OperationContext& context) {
          kestro::ForEachLine(context, [&](std::string_view line) { context.WriteLine(line); });
        });
    return outcome == kestro::OperationOutcome::kCompleted ? 0 : 3;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
