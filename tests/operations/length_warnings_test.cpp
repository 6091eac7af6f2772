/*
 * Checks TextLineTest, which reads subtitles as blocks, a header line and its text lines up to an
 * empty line, and logs what breaks the limits in the options. The fixture's Test helper writes the
 * text, runs the operation without an output path and returns the saved log, so a whole log can be
 * compared at once. Entries marked with "<<< Error >>>" are counted in a summary at the end of the
 * log; other entries are listed but not counted. Options and host are shared by the calls within a
 * test, so settings and events carry over from one call to the next.
 */
#include "operations/length_warnings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Stands between the entries and the count of wrong subtitles. A log without counted entries has
// neither the separator nor the count.
const std::string kSummarySeparator(52, '=');

class LengthTestTest : public ::testing::Test {
 protected:
  // Limits low enough for short literals: a line of more than 10 bytes or a block of more than 2
  // lines is an error.
  LengthTestTest() {
    options.sedSubLineLength = 10;
    options.sedSubLineCount = 2;
    options.SubtitleFullLength = 1000;  // keeps entry 11 out of the way unless a test wants it
  }

  // The log of testing `text`, "<none>" when none was saved.
  std::string Test(std::string_view text, bool interactive = true) {
    // The same input and log paths serve every call. A log from an earlier call is not mistaken
    // for a new one, because a run that logs nothing removes it.
    WriteFile(input, text);
    outcome = TextLineTest({input, "", interactive}, options, host);
    return ReadOrNone(log);
  }

  TempFolder folder;
  std::string input = folder / "film.txt";
  std::string log = folder / "film.len";
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  OperationOutcome outcome{};
};

TEST_F(LengthTestTest, CleanFileHasNoLogAndRemovesAnEarlierOne) {
  WriteFile(log, "old warnings");
  EXPECT_EQ(Test("1\r\nshort\r\n\r\n2\r\nfine too\r\n"), "<none>");
  EXPECT_EQ(host.Messages(), (Events{"No Legth Warnings!"}));
  EXPECT_EQ(outcome, OperationOutcome::kCompleted);
}

TEST_F(LengthTestTest, LineEntriesInTableOrder) {
  // Without its tags the line is a space and 11 letters, 12 symbols against a limit of 10. The 12
  // that starts each entry is the header of the block and only happens to be equal. Two of the
  // four entries are marked as errors, hence the count of 2.
  options.cbTAGtest = true;
  EXPECT_EQ(Test("12\r\n <i>ABCDEFGHIJK</i>\r\n"),
            "12 = >>> Space is a First Symbol of Subtitle! <<< Error >>>\r\n"
            "12 = TAG(s) present in Subtitle\r\n"
            "12 = >>> 1 line: 12 symbols contain <<< Error >>>\r\n"
            "12 = 1 line: 11/0 Upper symbols vs. 0/0 Lower symbols contain\r\n" +
                kSummarySeparator + "\r\n>>> 2 Wrong Subtitles\r\n");
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "status: >>> 2 Wrong Subtitles",
                                 "select: *.len", "busy: off"}));
}

TEST_F(LengthTestTest, TagsAreRemovedInAnyCaseButBraceTagsCount) {
  EXPECT_EQ(Test("1\r\n<I>aaaaaaaaaa</B>\r\n"), "<none>");  // 10 after the tags go
  // The 5 bytes of "{y:i}" and the 6 letters make 11, one over the limit; angle-bracket tags would
  // not have counted.
  EXPECT_EQ(Test("1\r\n{y:i}aaaaaa\r\n"), "1 = >>> 1 line: 11 symbols contain <<< Error >>>\r\n" +
                                              kSummarySeparator + "\r\n>>> 1 Wrong Subtitles\r\n");
  options.cbTAGtest = true;
  // A line of nothing but tags is reported as null as well. None of these entries is a counted
  // error, in spite of the word ERROR, so no summary follows.
  EXPECT_EQ(Test("1\r\n<i></i>\r\n"),
            "1 = TAG(s) present in Subtitle\r\n1 = ERROR: line 1 contain Only TAG(s)\r\n"
            "1 = ERROR: line 1 is Null\r\n");
}

TEST_F(LengthTestTest, BlockEntriesAndTheErrorCount) {
  // The lines have 13, 11 and 2 bytes, together 26, one over this limit. The dash at the start of
  // the first line makes the block a dialog.
  options.SubtitleFullLength = 25;
  // Two over-long lines, too many lines and a full length over 25 add 4.
  EXPECT_EQ(Test("7\r\n- aaaaaaaaaaa\r\nbbbbbbbbbbb\r\ncc\r\n"),
            "7 = >>> 1 line: 13 symbols contain <<< Error >>>\r\n"
            "7 = >>> 2 line: 11 symbols contain <<< Error >>>\r\n"
            "7 = >>> 3 lines [with Dialog] [3 lines] <<< Error >>>\r\n"
            "7 = >>> Subtitle Full Length is 26 > 25 <<< Error >>>\r\n" +
                kSummarySeparator + "\r\n>>> 4 Wrong Subtitles\r\n");
}

TEST_F(LengthTestTest, FullLengthOfZeroOrLessSetsNoLimit) {
  struct Case {
    int limit;
    std::string log;
  } const cases[] = {
      {0, "<none>"},
      {-1, "<none>"},
      {1, "1 = >>> Subtitle Full Length is 7 > 1 <<< Error >>>\r\n" + kSummarySeparator +
              "\r\n>>> 1 Wrong Subtitles\r\n"},
      {6, "1 = >>> Subtitle Full Length is 7 > 6 <<< Error >>>\r\n" + kSummarySeparator +
              "\r\n>>> 1 Wrong Subtitles\r\n"},
      {7, "<none>"},
  };
  for (const Case& c : cases) {
    // The lines have 4 and 3 bytes, 7 together. A length equal to the limit is accepted, so 6
    // gives an entry and 7 does not.
    options.SubtitleFullLength = c.limit;
    EXPECT_EQ(Test("1\r\nabcd\r\nefg\r\n"), c.log) << c.limit;
  }
}

TEST_F(LengthTestTest, NullLinesAndHeadersAtTheEnd) {
  // A header directly followed by an empty line, two empty lines (the second becomes the
  // empty header of the next block, whose real header is then a text line), a header last.
  EXPECT_EQ(Test("1\r\n\r\n2\r\nx\r\n\r\n\r\nHEAD\r\ny\r\n\r\n9"),
            "1 = Null line!!!\r\n = 1 line: 4/0 Upper symbols vs. 0/0 Lower symbols contain\r\n"
            "9 = Null line!!!\r\n");
  // Null lines and upper-case warnings are not counted as errors, but they are entries, so the
  // message for a file without warnings stays away.
  EXPECT_EQ(host.Messages(), Events{});
}

TEST_F(LengthTestTest, CountAndBalanceChecks) {
  options.CheckSubCntLinesMoreThatTruncCntSymbols = true;
  options.CheckLineLengthDisbalance = true;
  options.LineLengthDisbalance = 3;
  // 8 bytes in 2 lines fit in one line of 10 joined; 6 div 2 reaches the limit 3.
  EXPECT_EQ(Test("5\r\naaaaaa\r\nbb\r\n"),
            "5 = Subtitle Count Lines is 2 > 1\r\n5 = Subtitle Disbalance is: 3\r\n");
  // 9 and 2 bytes make 11, too long for one line of 10, so the entry on the line count goes. The
  // balance is a whole division: 9 div 2 is 4.
  EXPECT_EQ(Test("5\r\naaaaaaaaa\r\nbb\r\n"), "5 = Subtitle Disbalance is: 4\r\n");
  options.CheckSubCntLinesMoreThatTruncCntSymbols = false;
  EXPECT_EQ(Test("5\r\n-aaaaaaaaa\r\nbb\r\n"),
            "5 = Subtitle Disbalance is: 5 [with Dialog] [2 lines]\r\n");
  // Takes dialogs out of the balance check, so the block that gave 10 div 2 = 5 above now passes.
  options.DisbalanceExcludeDialog = true;
  EXPECT_EQ(Test("5\r\n-aaaaaaaaa\r\nbb\r\n"), "<none>");
  options.cbTAGtest = false;
  // The first line is empty once its tags are gone. A length of 0 cannot divide, so it gets an
  // entry of its own instead of a ratio.
  EXPECT_EQ(Test("5\r\n<i></i>\r\nbb\r\n"),
            "5 = ERROR: line 1 is Null\r\n5 = Subtitle Disbalance: Division by Zero!\r\n");
  // A block with only a null line is given a balance of 1, which reaches a limit of 0 and is
  // logged.
  options.LineLengthDisbalance = 0;
  EXPECT_EQ(Test("5\r\n\r\n"), "5 = Null line!!!\r\n5 = Subtitle Disbalance is: 1\r\n");
}

TEST_F(LengthTestTest, PixelWidthUsesTheMeasure) {
  options.CheckPixelTextWidthMax = true;
  options.PixelTextWidthMax = 50;
  std::vector<std::string> measured;
  // The callback refers to the local list, so it must not be called after this test ends, although
  // the options that hold it live longer. At 6 pixels a byte, "abcdefghi" is 54 wide, over the
  // limit of 50, and "abc" is 18.
  options.MeasureTextWidth = [&](std::string_view text) {
    measured.emplace_back(text);
    return static_cast<int>(text.size()) * 6;
  };
  EXPECT_EQ(Test("1\r\n<i>abcdefghi</i>\r\nabc\r\n"),
            "1 = >>> 1 line: 54 pixels width <<< Error >>>\r\n" + kSummarySeparator +
                "\r\n>>> 1 Wrong Subtitles\r\n");
  // The text is measured without its tags, once for each line.
  EXPECT_EQ(measured, (std::vector<std::string>{"abcdefghi", "abc"}));
}

TEST_F(LengthTestTest, StatusAlsoWhenNotInteractiveAndGuards) {
  Test("1\r\n aa\r\n", /*interactive=*/false);
  // The status follows "extension" and "busy: on", hence index 2. It is sent in a quiet run too,
  // where messages are held back.
  EXPECT_EQ(host.events[2], "status: >>> 1 Wrong Subtitles");
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(TextLineTest({folder / "*.txt", "", true}, options, host),
            OperationOutcome::kStoppedAtGuard);
  EXPECT_EQ(TextLineTest({folder / "missing.txt", "", true}, options, host),
            OperationOutcome::kStoppedAtGuard);
}

TEST_F(LengthTestTest, LongBlocksAndManyEmptyLinesKeepExactCounts) {
  std::string text = "1\r\n";
  for (int i = 0; i < 100000; ++i)
    text += "ab\r\n";
  // Each lone CR ends a line, so this adds 20000 empty lines.
  text += std::string(20000, '\r');
  const std::string result = Test(text);
  // Only the first entry is compared, because the entries for the null lines follow it.
  EXPECT_EQ(result.substr(0, result.find("\r\n")), "1 = >>> 100000 lines <<< Error >>>");
  // 20000 empty lines: the first closes the block; the other 19999 pair up as an empty
  // header and its null line, and the last, a header at the end of input, has one too.
  std::size_t nulls = 0;
  for (std::size_t at = result.find("Null line"); at != std::string::npos;
       at = result.find("Null line", at + 1)) {
    ++nulls;
  }
  // 19999 lines are 9999 pairs and one left over, which gives 9999 + 1 entries.
  EXPECT_EQ(nulls, 10000u);
}

}  // namespace
}  // namespace kestro
