// Operations run as one pass must leave what they leave when each runs alone on what the
// one before it wrote: the same result and the same logs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "operations/delimiters_fix.hpp"
#include "operations/frame.hpp"
#include "operations/line_cut.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Collect reads the logs in this order for both ways of running, so equal positions hold the same
// log.
constexpr const char* kLogExtensions[] = {"fix", "corr", "full", "log"};

// What a run leaves, in a form that one EXPECT_EQ can compare. The logs have one entry for each
// extension, whether or not that log was written.
struct Result {
  std::string text;
  std::vector<std::string> logs;
  bool operator==(const Result&) const = default;
};

// The text is passed in because it ends up in different files: film.txt after single steps,
// film.out after one pass.
Result Collect(const TempFolder& folder, const std::string& text) {
  Result result{text, {}};
  for (const char* extension : kLogExtensions)
    result.logs.push_back(ReadOrNone(folder / ("film." + std::string(extension))));
  return result;
}

// Both ways of running build their steps here, so they have the same order and settings. The order
// matters, as each step works on the lines the one before it wrote.
std::vector<OperationStep> Steps(const ProcessingOptions& options) {
  return {TextDelimitersFixStep(FixMode::kFixAround), SubtitlesCorrectionStep(),
          TextToOneLineStep(), TextLineCutStep(options)};
}

// Each step alone, its output put in place of the input when it wrote one.
Result StepByStep(const std::string& input, const ProcessingOptions& options) {
  TempFolder folder;
  WriteFile(folder / "film.txt", input);
  RecordingHost host;
  for (const OperationStep& step : Steps(options)) {
    // The same names for each step, so the logs land beside film.txt under the names the single
    // pass uses.
    const OperationCall call{folder / "film.txt", folder / "film.out", false};
    // A step that does not complete leaves film.txt as it was for the next one. After a completed
    // step the rename also frees film.out, which the next step's guard would otherwise refuse.
    if (RunOperation(step, call, options, host) == OperationOutcome::kCompleted) {
#ifdef _WIN32  // where std::rename refuses a name that is taken
      EXPECT_TRUE(ReplaceFile(call.outputPath, call.inputPath));
#else
      EXPECT_EQ(std::rename(call.outputPath.c_str(), call.inputPath.c_str()), 0);
#endif
    }
  }
  return Collect(folder, ReadFile(folder / "film.txt"));
}

Result InOnePass(const std::string& input, const ProcessingOptions& options, RunThreads threads) {
  TempFolder folder;
  WriteFile(folder / "film.txt", input);
  RecordingHost host;
  const std::vector<OperationStep> steps = Steps(options);
  const OperationCall call{folder / "film.txt", folder / "film.out", false};
  // Completion is expected for every input and option set, also when the fix step sits out.
  EXPECT_EQ(RunOperationChain(steps, call, options, host, threads), OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(folder / "film.txt"), input);  // the input is never written to
  return Collect(folder, ReadFile(folder / "film.out"));
}

// Compares 10 inputs under 3 option sets, each with one thread and with two: 30 expected results
// against 60 single passes.
TEST(OperationChainTest, OnePassLeavesWhatTheStepsLeaveOneByOne) {
  const std::string subtitle =
      "1\r\n00:00:01,000 --> 00:00:04,000\r\n- \xD2\xFB \xE3\xE4\xE5 ,\xE1\xFB\xEB ?\r\n"
      "- \xC4\xEE\xEC\xE0  \x96 \xE2\xF1\xB8.\r\n\r\n";
  std::string longLine;
  // Each round adds 10 bytes, so the line has 400, far beyond the line length of 30 set below.
  for (int i = 0; i < 40; ++i)
    longLine += "\xF1\xEB\xEE\xE2\xEE,\xE5\xF9\xB8 ";
  // Short edge cases first: no bytes, a bare line end, no line end, an end-of-file byte alone. The
  // string with a NUL gives its length, 10, because building it from the pointer alone would stop
  // at that byte.
  std::vector<std::string> inputs = {
      "",
      "\r\n",
      "a",
      "\x1A",
      subtitle,
      subtitle + subtitle + "tail without an end",
      "<i>one</i>\rtwo  words\n three\r\n\r\n\r\n four,five\x1A"
      "after",
      longLine + "\r\n\r\n" + longLine,
      std::string("nul\0byte\r\n", 10) + " lead\r\n*star\r\n",
  };
  ProcessingOptions options;
  // Set before the copies are made, so equal and noFix carry it too.
  options.sedSubLineLength = 30;
  ProcessingOptions equal = options;
  equal.cbLineCutEqual = true;
  equal.WriteLogOnSetLength = true;
  ProcessingOptions noFix = options;  // the fix step stops at its guard and sits out
  noFix.edDelimitersFix.clear();
  std::string many;  // more than the blocks carried between the threads at once
  // Adds whole subtitles until the text reaches 3,145,728 bytes, so it may end slightly above
  // that.
  while (many.size() < (std::size_t{3} << 20))
    many += subtitle;
  inputs.push_back(many);
  for (const ProcessingOptions* chosen : {&options, &equal, &noFix}) {
    for (const std::string& input : inputs) {
      const Result expected = StepByStep(input, *chosen);
      for (const RunThreads threads : {RunThreads::kOne, RunThreads::kTwo}) {
        // A failure prints at most 200 bytes of the input, as the largest has over 3 MiB, then 1
        // for two threads or 0 for one.
        EXPECT_EQ(InOnePass(input, *chosen, threads), expected)
            << testing::PrintToString(input.substr(0, 200)) << (threads == RunThreads::kTwo);
      }
    }
  }
}

TEST(OperationChainTest, ChainOfStepsThatChangeNothingKeepsNoOutput) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "plain\r\n");
  RecordingHost host;
  const OperationStep steps[] = {TextDelimitersFixStep(FixMode::kFixAround),
                                 SubtitlesCorrectionStep()};
  const ProcessingOptions options;
  // With nothing to change in either step, the outcome says so, and neither an output nor a log
  // stays in the folder.
  EXPECT_EQ(
      RunOperationChain(steps, {folder / "film.txt", folder / "film.out", false}, options, host),
      OperationOutcome::kNothingToChange);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.txt"}));
}

TEST(OperationChainTest, AnOutputWhereALogGoesIsRefused) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  RecordingHost host;
  const ProcessingOptions options;
  const std::vector<OperationStep> steps = Steps(options);
  EXPECT_EQ(
      RunOperationChain(steps, {folder / "film.txt", folder / "film.corr", false}, options, host),
      OperationOutcome::kStoppedAtGuard);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.txt"}));
  EXPECT_TRUE(host.events.empty());  // stopped before anything began
}

// Copies its lines; with a limit, fails at that line.
class CopyStage final : public LineStage {
 public:
  // Lines count from 1, so a failAt of 0 matches no line and the stage just copies.
  CopyStage(OperationContext& context, long long failAt) : LineStage(context), failAt_(failAt) {}
  void Line(std::string_view line) override {
    // Throws before logging and writing, so the failing line does not reach the next step.
    if (++number_ == failAt_) throw FileError("film.txt", "Input/output error");
    // Logs each line, so there are entries at the time of the error, and the test can tell that no
    // log was saved from them.
    context_.log().Add(number_, " = seen");
    context_.WriteLine(line);
  }

 private:
  long long failAt_;
  long long number_ = 0;
};

OperationStep CopyStep(std::string_view logExtension, long long failAt = 0) {
  OperationTraits traits;
  traits.logExtension = logExtension;
  // Captures failAt by value, because the factory is called after this function has returned.
  return {traits, [failAt](OperationContext& context) -> std::unique_ptr<LineStage> {
            return std::make_unique<CopyStage>(context, failAt);
          }};
}

TEST(OperationChainTest, AnErrorInEitherHalfEndsBothAndLeavesNothing) {
  std::string input;
  // Gives 5,888,890 bytes, enough that both steps are busy at once when two threads share the
  // work.
  for (int i = 0; i < 400'000; ++i)
    input += "\xF1\xF2\xF0\xEE\xEA\xE0 " + std::to_string(i) + "\r\n";
  const ProcessingOptions options;
  for (const RunThreads threads : {RunThreads::kOne, RunThreads::kTwo}) {
    for (const bool laterFails : {false, true}) {
      TempFolder folder;
      WriteFile(folder / "film.txt", input);
      RecordingHost host;
      const OperationStep steps[] = {CopyStep("one", laterFails ? 0 : 350'000),
                                     CopyStep("two", laterFails ? 10 : 0)};
      EXPECT_THROW(RunOperationChain(steps, {folder / "film.txt", folder / "film.out", false},
                                     options, host, threads),
                   FileError);
      // No output and neither film.one nor film.two may remain, whichever step failed.
      EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.txt"}));
      EXPECT_EQ(host.events.back(), "busy: off");
    }
  }
}

}  // namespace
}  // namespace kestro
