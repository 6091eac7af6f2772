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
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

constexpr const char* kLogExtensions[] = {"fix", "corr", "full", "log"};

struct Result {
  std::string text;
  std::vector<std::string> logs;
  bool operator==(const Result&) const = default;
};

Result Collect(const TempFolder& folder, const std::string& text) {
  Result result{text, {}};
  for (const char* extension : kLogExtensions)
    result.logs.push_back(ReadOrNone(folder / ("film." + std::string(extension))));
  return result;
}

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
    const OperationCall call{folder / "film.txt", folder / "film.out", false};
    if (RunOperation(step, call, options, host) == OperationOutcome::kCompleted) {
      EXPECT_EQ(std::rename(call.outputPath.c_str(), call.inputPath.c_str()), 0);
    }
  }
  return Collect(folder, ReadFile(folder / "film.txt"));
}

Result InOnePass(const std::string& input, const ProcessingOptions& options) {
  TempFolder folder;
  WriteFile(folder / "film.txt", input);
  RecordingHost host;
  const std::vector<OperationStep> steps = Steps(options);
  const OperationCall call{folder / "film.txt", folder / "film.out", false};
  EXPECT_EQ(RunOperationChain(steps, call, options, host), OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(folder / "film.txt"), input);  // the input is never written to
  return Collect(folder, ReadFile(folder / "film.out"));
}

TEST(OperationChainTest, OnePassLeavesWhatTheStepsLeaveOneByOne) {
  const std::string subtitle =
      "1\r\n00:00:01,000 --> 00:00:04,000\r\n- \xD2\xFB \xE3\xE4\xE5 ,\xE1\xFB\xEB ?\r\n"
      "- \xC4\xEE\xEC\xE0  \x96 \xE2\xF1\xB8.\r\n\r\n";
  std::string longLine;
  for (int i = 0; i < 40; ++i)
    longLine += "\xF1\xEB\xEE\xE2\xEE,\xE5\xF9\xB8 ";
  const std::vector<std::string> inputs = {
      "",
      "\r\n",
      "a",
      "\x1A",
      subtitle,
      subtitle + subtitle + "tail without an end",
      "<i>one</i>\rtwo  words\n three\r\n\r\n\r\n four,five\x1Aafter",
      longLine + "\r\n\r\n" + longLine,
      std::string("nul\0byte\r\n", 10) + " lead\r\n*star\r\n",
  };
  ProcessingOptions options;
  options.sedSubLineLength = 30;
  ProcessingOptions equal = options;
  equal.cbLineCutEqual = true;
  equal.WriteLogOnSetLength = true;
  ProcessingOptions noFix = options;  // the fix step stops at its guard and sits out
  noFix.edDelimitersFix.clear();
  for (const ProcessingOptions* chosen : {&options, &equal, &noFix}) {
    for (const std::string& input : inputs) {
      EXPECT_EQ(InOnePass(input, *chosen), StepByStep(input, *chosen))
          << testing::PrintToString(input);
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
  EXPECT_EQ(
      RunOperationChain(steps, {folder / "film.txt", folder / "film.out", false}, options, host),
      OperationOutcome::kNothingToChange);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.txt"}));
}

}  // namespace
}  // namespace kestro
