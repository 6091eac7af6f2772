// All in One's four steps in one pass over a file, on one thread or two: the fast path and
// its plain twin side by side. Usage: kestro-bench-chain one|two INPUT.txt OUTPUT
#include <cstdio>
#include <exception>
#include <string_view>

#include "operations/delimiters_fix.hpp"
#include "operations/frame.hpp"
#include "operations/line_cut.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"

int main(int argc, char** argv) {
  const std::string_view threads = argc == 4 ? argv[1] : "";
  if (threads != "one" && threads != "two") {
    std::fprintf(stderr, "usage: %s one|two INPUT.txt OUTPUT\n", argv[0]);
    return 2;
  }
  kestro::SilentHost host;
  const kestro::ProcessingOptions options;
  const kestro::OperationStep steps[] = {
      kestro::TextDelimitersFixStep(kestro::FixMode::kFixAround), kestro::SubtitlesCorrectionStep(),
      kestro::TextToOneLineStep(), kestro::TextLineCutStep(options)};
  try {
    const auto outcome = kestro::RunOperationChain(
        steps, {argv[2], argv[3], false}, options, host,
        threads == "two" ? kestro::RunThreads::kTwo : kestro::RunThreads::kOne);
    return outcome == kestro::OperationOutcome::kCompleted ? 0 : 3;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
