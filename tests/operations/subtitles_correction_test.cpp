#include "operations/subtitles_correction.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using namespace test_support;  // the test support

class CorrectionTest : public ::testing::Test {
 protected:
  // Takes the bytes as they are, without conversion, so callers pass Windows-1251. Both results
  // are read before the folder goes out of scope; the log is that of the latest call only.
  std::string Correct(std::string_view text, bool interactive = true) {
    TempFolder own;
    WriteFile(own / "in.txt", text);
    TextCall(own, interactive);
    log = ReadOrNone(own / "in.corr");
    return ReadOrNone(own / "in.out");
  }
  void TextCall(const TempFolder& own, bool interactive) {
    outcome = SubtitlesCorrection({own / "in.txt", own / "in.out", interactive}, options, host);
  }

  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  OperationOutcome outcome{};
  std::string log;
};

TEST_F(CorrectionTest, NothingToCorrectLeavesNoOutputAndNoLog) {
  // The last line is a single space, which counts as blank and needs no correction; two spaces
  // would be a text line and get trimmed.
  EXPECT_EQ(Correct("1\r\nHello, world\r\n\r\n \r\n"), "<none>");
  EXPECT_EQ(log, "<none>");
  EXPECT_EQ(host.Messages(), (Events{"No Need Corrections!"}));
  EXPECT_EQ(outcome, OperationOutcome::kNothingToChange);
}

// The number in a deletion entry is no count of bytes: four outer spaces in "  two  words  " and
// two in "<i> x </i>" both log 2. The last case shows the order: without nulls it is " a  \x96",
// trimmed "a  \x96", then "a  -", and at last "a -". The s suffix keeps the embedded nulls, at
// which a plain literal would be cut off.
TEST_F(CorrectionTest, StepsLogInOrderWithTheirNumbers) {
  struct Case {
    std::string line, corrected, log;
  } const cases[] = {
      {"  two  words  ", "two words",
       "2 = Symbol-Code '32' Deleted!!!\r\n1 = Remove Double Spaces!\r\n"},
      {"a\0b\0"s, "ab", "2 = Symbol-Code '0' Deleted!!!\r\n"},
      {"a \x96 b", "a - b", "1 = Change Tire-Symbol!\r\n"},
      {"<i> x </i>", "<i>x</i>", "2 = Symbol-Code '32' Deleted!!!\r\n"},
      {"  ", "", "2 = Symbol-Code '32' Deleted!!!\r\n"},  // two spaces: a text line
      {"\0 a  \x96\0"s, "a -",
       "2 = Symbol-Code '0' Deleted!!!\r\n2 = Symbol-Code '32' Deleted!!!\r\n"
       "1 = Change Tire-Symbol!\r\n1 = Remove Double Spaces!\r\n"},
  };
  for (const Case& c : cases) {
    // The inputs have no line end; a corrected line is written with one all the same.
    EXPECT_EQ(Correct(c.line), c.corrected + "\r\n") << c.line;
    EXPECT_EQ(log, c.log) << c.line;
  }
}

TEST_F(CorrectionTest, OptionalStepsFollowTheirOptions) {
  const std::string line = "\xE0-\xC1 \xA8\xB8 <x> 00:01 --> 00:02";  // а-Б Ёё <x> ...
  EXPECT_EQ(Correct(line), "<none>");
  options.CaseCorrection = true;
  options.ChangeYo = true;
  options.ChangeApostroph = true;
  // A step logs once for a line however often it applies: both the ">" of "<x>" and that of the
  // arrow become quotes, under a single End-Apostroph entry. Upper and lower ё have separate
  // entries.
  EXPECT_EQ(Correct(line), "\xE0-\xE1 \xC5\xE5 \"x\" 00:01 --\" 00:02\r\n");
  EXPECT_EQ(log,
            "1 = Correction String Case!\r\n1 = Change 'YO' letter!\r\n1 = Change 'yo' letter!\r\n"
            "1 = Change Begin-Apostroph!\r\n1 = Change End-Apostroph\r\n");
}

// The same lines with Russian typography on and off; case correction is on in both. An
// unchanged line leaves no output and no log.
TEST_F(CorrectionTest, RussianTypographySetsWordDashesAndKeepsHyphenatedNames) {
  // The texts are UTF-8, and the log fields leave out the final line end. With the option on, a
  // dash between words becomes an em dash, while those of a dialog line and of a range of years
  // stay en dashes; with it off, each en dash becomes a hyphen.
  struct Case {
    std::string_view line;
    std::string_view on, onLog;
    std::string_view off, offLog;
  } const cases[] = {
      {"Месяц – это большой срок.", "Месяц — это большой срок.", "1 = Change Tire-Symbol!",
       "Месяц - это большой срок.", "1 = Change Tire-Symbol!"},
      // No en dash: only the option lets the line past the quick look.
      {"Москва - столица России.", "Москва — столица России.", "1 = Change Tire-Symbol!",
       "Москва - столица России.", ""},
      {"Он - мой брат - и мой друг.", "Он — мой брат — и мой друг.", "1 = Change Tire-Symbol!",
       "Он - мой брат - и мой друг.", ""},
      // The dash at the line's end is the quick look's only sign; " -->" is none.
      {"А мой отец -", "А мой отец —", "1 = Change Tire-Symbol!", "А мой отец -", ""},
      {"00:00:02,500 --> 00:00:04,500", "00:00:02,500 --> 00:00:04,500", "",
       "00:00:02,500 --> 00:00:04,500", ""},
      {"– Ты где? – Дома.", "– Ты где? – Дома.", "", "- Ты где? - Дома.",
       "1 = Change Tire-Symbol!"},
      {"Война 1941–1945 годов.", "Война 1941–1945 годов.", "", "Война 1941-1945 годов.",
       "1 = Change Tire-Symbol!"},
      {"Он улетел в Сан-Диего – навсегда.", "Он улетел в Сан-Диего — навсегда.",
       "1 = Change Tire-Symbol!", "Он улетел в Сан-диего - навсегда.",
       "1 = Change Tire-Symbol!\r\n1 = Correction String Case!"},
      {"  Я  знаю, кто-То  –  здесь. ", "Я знаю, кто-то — здесь.",
       "2 = Symbol-Code '32' Deleted!!!\r\n1 = Change Tire-Symbol!\r\n"
       "1 = Remove Double Spaces!\r\n1 = Correction String Case!",
       "Я знаю, кто-то - здесь.",
       "2 = Symbol-Code '32' Deleted!!!\r\n1 = Change Tire-Symbol!\r\n"
       "1 = Remove Double Spaces!\r\n1 = Correction String Case!"},
  };
  options.CaseCorrection = true;
  for (const bool typography : {true, false}) {
    options.RussianTypography = typography;
    for (const Case& c : cases) {
      const std::string line = Cp1251(c.line);
      const std::string corrected = Cp1251(typography ? c.on : c.off);
      const std::string_view entries = typography ? c.onLog : c.offLog;
      // An expected text equal to the input means no output and no log, so the log field of such a
      // case is not looked at and is left empty.
      const bool same = corrected == line;
      EXPECT_EQ(Correct(line), same ? "<none>" : corrected + "\r\n") << c.line << typography;
      EXPECT_EQ(log, same ? "<none>" : std::string(entries) + "\r\n") << c.line << typography;
    }
  }
}

TEST_F(CorrectionTest, BlankLinesCountButAreNeverTouched) {
  EXPECT_EQ(Correct("\r\n \r\nx  y\r\n"), "\r\n \r\nx y\r\n");
  EXPECT_EQ(log, "3 = Remove Double Spaces!\r\n");
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "status: Line Number = 3",
                                 "select: *.corr", "busy: off"}));
}

TEST_F(CorrectionTest, NoStatusWhenNotInteractive) {
  // The whole event list is compared, so this also shows that the other events stay the same and
  // in order; only the status is gone.
  Correct("x  y\r\n", /*interactive=*/false);
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "select: *.corr", "busy: off"}));
}

TEST_F(CorrectionTest, RejectedExtensionAndNullBytesAnywhere) {
  // Needs its own folder and call, because Correct always names its file in.txt. The messages are
  // checked before the second run, which reports to the same host.
  TempFolder own;
  WriteFile(own / "in.sub", "x  y\r\n");
  EXPECT_EQ(SubtitlesCorrection({own / "in.sub", own / "in.out", true}, options, host),
            OperationOutcome::kRejectedExtension);
  EXPECT_EQ(host.Messages(), (Events{"Not Support File extension: sub", "No Need Corrections!"}));
  EXPECT_FALSE(Exists(own / "in.out"));

  // Every byte that no step removes reaches the output.
  std::string all;
  // The counter is an int, because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 1; b < 256; ++b) {
    // A carriage return would end the line. A line feed is kept in, so a lone one has to come
    // through like other bytes.
    if (b != '\r' && b != ' ' && b != 0x1A) all.push_back(static_cast<char>(b));
  }
  // The nulls at both ends are deleted, and byte 0x96 is the only other one to change, into a
  // hyphen. The letters ё and the angle brackets stay, as their options are off.
  EXPECT_EQ(Correct("\0"s + all + "\0"s), ReplaceChar('\x96', '-', all) + "\r\n");
}

}  // namespace
}  // namespace kestro
