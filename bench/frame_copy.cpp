// The frame's plain line loop handling every line unchanged: the floor under every
// subtitle operation. Usage: kestro-bench-frame INPUT.txt OUTPUT
#include <cstdio>
#include <exception>

#include "operations/frame.hpp"

namespace {

// Passes each line straight to the context's WriteLine and keeps no state of its own, so the time
// measured is that of the frame around it.
class CopyStage final : public kestro::LineStage {
 public:
  using LineStage::LineStage;
  void Line(std::string_view line) override { context_.WriteLine(line); }
};

}  // namespace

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
    // The step carries a factory rather than a stage, because the stage is built on a context that
    // the run supplies. The return type is spelled out as the base class, since make_unique alone
    // would give a pointer to CopyStage.
    const kestro::OperationStep step{
        traits, [](kestro::OperationContext& context) -> std::unique_ptr<kestro::LineStage> {
          return std::make_unique<CopyStage>(context);
        }};
    const auto outcome = kestro::RunOperation(step, {argv[1], argv[2], false}, options, host);
    return outcome == kestro::OperationOutcome::kCompleted ? 0 : 3;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
