/*
 * Checks TextLineCut, which copies a text file, breaks lines over the length limit at spaces and
 * logs the groups that end up with too many lines. The fixture's Cut helper runs it on a text and
 * returns the output, while the log and the outcome stay in members for further checks. Options
 * and host are shared by the calls within a test.
 */
#include "operations/line_cut.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

class LineCutTest : public ::testing::Test {
 protected:
  LineCutTest() {
    options.sedSubLineLength = 10;
    options.sedSubLineCount = 2;
    options.WriteLogOnSetLength = true;
  }

  std::string Cut(std::string_view text) {
    // A new folder for each call keeps the output path free and keeps an earlier log from being
    // read as the new one.
    TempFolder own;
    WriteFile(own / "in.txt", text);
    outcome = TextLineCut({own / "in.txt", own / "in.out", true}, options, host);
    log = ReadOrNone(own / "in.log");
    return ReadFile(own / "in.out");
  }

  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  OperationOutcome outcome{};
  std::string log;
};

TEST_F(LineCutTest, ShortLinesAreCopiedWithCrLf) {
  // The lone LF is a byte of its line: "short\nline" counts 10 and just fits. The lone CR ends a
  // line and is written as CR LF.
  EXPECT_EQ(Cut("1\r\nshort\nline\r\n\r\n2\rtwo"), "1\r\nshort\nline\r\n\r\n2\r\ntwo\r\n");
  EXPECT_EQ(outcome, OperationOutcome::kCompleted);
  EXPECT_EQ(log, "<none>");
  EXPECT_EQ(host.Messages(), (Events{"Null Log-file"}));
}

TEST_F(LineCutTest, CutsEveryLongLineTheLastOneToo) {
  // Each long line has 11 bytes. The space at the cut is dropped, and the last line is cut
  // although it has no line end.
  EXPECT_EQ(Cut("1\r\naaa bbb ccc\r\n\r\n2\r\nddd eee fff"),
            "1\r\naaa bbb\r\nccc\r\n\r\n2\r\nddd eee\r\nfff\r\n");
  EXPECT_EQ(log, "<none>");  // two pieces are not more than sedSubLineCount
}

TEST_F(LineCutTest, LengthLimitIsInclusiveAndTagsCount) {
  EXPECT_EQ(Cut("aaaa bbbbb\r\n"), "aaaa bbbbb\r\n");       // exactly 10
  EXPECT_EQ(Cut("aaaa bbbbbb\r\n"), "aaaa\r\nbbbbbb\r\n");  // 11
  // 12 bytes with the tags, though only 5 without them.
  EXPECT_EQ(Cut("<i>aa bb</i>\r\n"), "<i>aa\r\nbb</i>\r\n");
}

TEST_F(LineCutTest, NullLinesAndGroupNumbers) {
  // The second empty line between subtitles 2 and 3 is group 3; subtitle 3 is group 4.
  Cut("1\r\n\r\n2\r\n\r\n\r\n3\r\naa bb cc dd ee ff gg\r\n");
  // The number counts groups from the start of the file and is not the header. The 20 bytes of
  // subtitle 3 give pieces of 8, 8 and 2 bytes, which is 3 lines against a limit of 2.
  EXPECT_EQ(log, "3 = Null line!!!\r\n4 = 3 lines\r\n");
  Cut("\r\nx\r\n");
  EXPECT_EQ(log, "1 = Null line!!!\r\n");
}

TEST_F(LineCutTest, EntriesOfOneCutStandInStepOrder) {
  options.sedSubLineCount = 1;
  Cut("7\r\n <i>- aa bb cc dd\r\n");
  EXPECT_EQ(log, "1 = 2 lines\r\n1 = Space is a First Symbol of Subtitle!\r\n");
  // Without the space in front, the dash after the tag is reported as a dialog instead.
  Cut("<i>-aa bb cc\r\n");
  EXPECT_EQ(log, "1 = 2 lines\r\n1 = dialog\r\n");
  EXPECT_EQ(host.events.back(), "busy: off");
  EXPECT_EQ(host.events[host.events.size() - 2], "select: *.log");
}

TEST_F(LineCutTest, LogOnlyWithWriteLogOnSetLength) {
  // Both the cut into 2 lines and the second empty line would be logged otherwise. With the log
  // off, the message for an empty log is left out too.
  options.WriteLogOnSetLength = false;
  options.sedSubLineCount = 1;
  EXPECT_EQ(Cut("aa bb cc dd ee\r\n\r\n\r\n"), "aa bb cc\r\ndd ee\r\n\r\n\r\n");
  EXPECT_EQ(log, "<none>");
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(LineCutTest, EqualCutWhenAsked) {
  options.cbLineCutEqual = true;
  options.sedSubLineLength = 30;
  options.sedSubLineCount = 2;
  options.cbLineReCut = true;
  options.LineLengthDisbalance = 5;
  // The first piece expected below has exactly 30 bytes, one for each character in this encoding,
  // so it fills the limit.
  const std::string line =
      test_support::Cp1251("Я не знаю, что тебе сказать на это. Нет, спасибо.");
  EXPECT_EQ(Cut(line),
            test_support::Cp1251("Я не знаю, что тебе сказать на\r\nэто. Нет, спасибо.\r\n"));
}

TEST_F(LineCutTest, RejectedExtensionLeavesNoOutput) {
  TempFolder own;
  WriteFile(own / "in.tx", "x\r\n");
  EXPECT_EQ(TextLineCut({own / "in.tx", own / "in.out", true}, options, host),
            OperationOutcome::kRejectedExtension);
  EXPECT_FALSE(Exists(own / "in.out"));
  EXPECT_EQ(host.Messages(), (Events{"Not Support File extension: tx", "Null Log-file"}));
}

}  // namespace
}  // namespace kestro
