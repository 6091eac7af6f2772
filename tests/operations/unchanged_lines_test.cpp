// Fix delimiters and the correction copy runs of lines they cannot change without handling
// them one by one. Their output must be what their steps make of each line (the steps
// applied here through the text routines), and, since lines that end in a lone CR always
// go one by one, the same text with lone CRs for line ends must give the same output, log
// and last status.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "operations/delimiters_fix.hpp"
#include "operations/frame.hpp"
#include "operations/subtitles_correction.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "text/delimiters.hpp"
#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Lines mostly plain, some with what the operations change; more than one reading buffer
// long, so runs are cut by buffer ends too.
std::vector<std::string> RandomLines(std::uint32_t seed) {
  // No piece holds a CR, so each line stays one line under both line ends used here. The single
  // space is listed three times, which gives it 3 of the 26 draws. The NUL is built with a count
  // because the literal "\0" would give an empty string.
  const std::vector<std::string> pieces = {"word",
                                           "\xF1\xEB\xEE\xE2\xEE",
                                           " ",
                                           " ",
                                           " ",
                                           ",",
                                           ", ",
                                           " ,",
                                           ".",
                                           " .",
                                           "!",
                                           "?)",
                                           "]",
                                           "00:01,500",
                                           "  ",
                                           "\x96",
                                           std::string(1, '\0'),
                                           "\xA8",
                                           "\xB8",
                                           "<i>",
                                           "</i>",
                                           "a-\xC1",
                                           "www.site.ru",
                                           "http://x.ru",
                                           "\n",
                                           "A"};
  std::uint32_t state = seed;
  // A linear congruential step that wraps at 32 bits, so a seed gives the same lines on every
  // machine and a failure can be repeated. The low 8 bits are dropped because they repeat with
  // short periods.
  const auto next = [&](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  std::vector<std::string> lines;
  std::size_t size = 0;
  while (size < 700'000) {
    std::string line;
    const std::uint32_t kind = next(20);
    if (kind == 0) {
      line = "";
    } else if (kind == 1) {
      // Expected passes this line through untouched, like the empty one.
      line = " ";
    } else {
      const std::uint32_t count = 1 + next(12);
      // Plain words mostly, so most lines need nothing.
      const bool plain = next(3) != 0;
      // A plain line of an even count ends in a space: 4 gives "word word ".
      for (std::uint32_t i = 0; i < count; ++i) {
        line += plain ? (i % 2 == 0 ? pieces[0] : std::string(" "))
                      : pieces[next(static_cast<std::uint32_t>(pieces.size()))];
      }
      if (line.front() == '\n') line.insert(0, "x");  // a CR before it would make CR LF
    }
    // The 2 stands for CR LF. Joined with lone CRs the text is one byte a line shorter, so the
    // same byte offset falls in another place of the lines.
    size += line.size() + 2;
    lines.push_back(line);
  }
  return lines;
}

// The last line gets its end as well, so no text finishes in an open line.
std::string Join(const std::vector<std::string>& lines, std::string_view end) {
  std::string text;
  for (const std::string& line : lines)
    text.append(line).append(end);
  return text;
}

// What one run leaves behind, read into strings before its temporary folder goes away.
struct Run {
  std::string output;
  std::string log;
  std::string lastStatus;
};

// The log is looked for beside the input under the same stem: the extension "fix" reads film.fix.
template <typename Operation>
Run RunOn(const std::string& text, std::string_view logExtension, Operation&& operation) {
  TempFolder folder;
  WriteFile(folder / "film.txt", text);
  RecordingHost host;
  operation(OperationCall{folder / "film.txt", folder / "film.out", true}, host);
  Run run{ReadFile(folder / "film.out"), ReadFile(folder / ("film." + std::string(logExtension))),
          ""};
  // Each status overwrites the one before it; the field stays empty when none was reported.
  for (const std::string& event : host.events) {
    if (event.rfind("status: ", 0) == 0) run.lastStatus = event;
  }
  return run;
}

// What the steps make of every line that is not blank, each followed by CR LF.
template <typename Steps>
std::string Expected(const std::vector<std::string>& lines, Steps&& steps) {
  std::string text;
  for (const std::string& line : lines) {
    // A line of two spaces, which the pieces can make, is not passed over here and goes through
    // the steps.
    text.append(line.empty() || line == " " ? line : steps(line)).append("\r\n");
  }
  return text;
}

// The steps catch an error that both runs share, but they give no log or status, so those are
// compared only between the two runs. `operation` is called twice and must carry nothing over from
// the first call.
template <typename Operation, typename Steps>
void ExpectSameAsLineByLine(std::uint32_t seed, std::string_view logExtension,
                            Operation&& operation, Steps&& steps, const std::string& what) {
  const std::vector<std::string> lines = RandomLines(seed);
  const Run byRuns = RunOn(Join(lines, "\r\n"), logExtension, operation);
  // Compared inside EXPECT_TRUE so that a failure prints `what` and not two texts of some 700 KB.
  EXPECT_TRUE(byRuns.output == Expected(lines, steps)) << what;
  const Run byLines = RunOn(Join(lines, "\r"), logExtension, operation);
  // Together with the check above, this requires lone CRs to come out as CR LF.
  EXPECT_TRUE(byRuns.output == byLines.output) << what;
  EXPECT_TRUE(byRuns.log == byLines.log) << what;
  EXPECT_EQ(byRuns.lastStatus, byLines.lastStatus) << what;
  EXPECT_FALSE(byRuns.log.empty()) << what;  // something was changed
}

TEST(UnchangedLinesTest, FixDelimitersGivesWhatLineByLineGives) {
  std::uint32_t seed = 1;
  for (const FixMode mode : {FixMode::kFixAround, FixMode::kAddAfter, FixMode::kDeleteBefore}) {
    for (const bool useExclude : {false, true}) {
      for (const int excludeMode : {0, 1, 2}) {
        // The steps read the exclude mode only with useExclude, so one run without it is enough.
        // That leaves 4 runs for each fix mode, 12 in all, with seeds 2 to 13.
        if (!useExclude && excludeMode > 0) continue;
        ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
        options.cbUseExclude = useExclude;
        options.FixDelimitersMode = static_cast<DelimiterExcludeMode>(excludeMode);
        const auto addSpaces = [&](const std::string& line) {
          return useExclude ? AddSpaceAfterDelimitersExcluding(line, options.edDelimitersFix,
                                                               options.edExcludeFix,
                                                               options.FixDelimitersMode)
                            : AddSpaceAfterDelimiters(line, options.edDelimitersFix);
        };
        ExpectSameAsLineByLine(
            ++seed, "fix",
            [&](const OperationCall& call, OperationHost& host) {
              TextDelimitersFix(call, mode, options, host);
            },
            [&](const std::string& line) {
              // kAddAfter stops after adding, kDeleteBefore starts from the raw line, and
              // kFixAround deletes from the text that already has its spaces added.
              if (mode == FixMode::kAddAfter) return addSpaces(line);
              const std::string spaced = mode == FixMode::kDeleteBefore ? line : addSpaces(line);
              return DeleteSpaceBeforeDelimiters(spaced, options.edDelimitersFix);
            },
            "mode " + std::to_string(static_cast<int>(mode)) + " exclude " +
                std::to_string(useExclude) + "/" + std::to_string(excludeMode));
      }
    }
  }
}

TEST(UnchangedLinesTest, CorrectionGivesWhatLineByLineGives) {
  // Each bit is one option, so 0 to 7 covers every combination: 5 sets CaseCorrection and
  // ChangeApostroph without ChangeYo.
  for (int flags = 0; flags < 8; ++flags) {
    ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
    options.CaseCorrection = (flags & 1) != 0;
    options.ChangeYo = (flags & 2) != 0;
    options.ChangeApostroph = (flags & 4) != 0;
    ExpectSameAsLineByLine(
        100 + static_cast<std::uint32_t>(flags), "corr",
        [&](const OperationCall& call, OperationHost& host) {
          SubtitlesCorrection(call, options, host);
        },
        [&](const std::string& line) {
          // NULs go first: the one in "<i>\0 word" would otherwise stand between the tag and the
          // space to trim, and one between two spaces would keep them apart for CollapseSpaces.
          std::string text = TrimInsideTags(RemoveChar(line, '\0'), ' ');
          const auto replace = [&](char from, char to) {
            for (char& c : text)
              c = c == from ? to : c;
          };
          // The Windows-1251 en dash becomes a hyphen before LowerCapitalsAfterJoiners sees the
          // text.
          replace('\x96', '-');
          text = CollapseSpaces(text);
          if (options.CaseCorrection) LowerCapitalsAfterJoiners(text);
          if (options.ChangeYo) {
            replace('\xA8', '\xC5');
            replace('\xB8', '\xE5');
          }
          // Brackets turn into quotes last, because TrimInsideTags needs them to find the tags:
          // "<i>" becomes "i" in straight quotes.
          if (options.ChangeApostroph) {
            replace('<', '"');
            replace('>', '"');
          }
          return text;
        },
        "options " + std::to_string(flags));
  }
}

// The second argument is the number of the last line in the text, and the result is 0 when all its
// lines are blank.
TEST(UnchangedLinesTest, LastTextLineNumberPassesOverBlankLines) {
  EXPECT_EQ(LastTextLineNumber("a\r\nb\r\n", 7), 7);
  // The lines are 7, 8 and 9; 9 holds one space and 8 is empty, so 7 is the answer.
  EXPECT_EQ(LastTextLineNumber("a\r\n\r\n \r\n", 9), 7);
  EXPECT_EQ(LastTextLineNumber("\r\n \r\n", 2), 0);
  EXPECT_EQ(LastTextLineNumber("x\ny\r\n\r\n", 5), 4);  // an LF alone is a byte of its line
  EXPECT_EQ(LastTextLineNumber("\n\r\n\r\n", 3), 2);
}

}  // namespace
}  // namespace kestro
