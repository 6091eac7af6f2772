/*
 * Runs the command that joins the lines of each paragraph into one and compares its output, its
 * log of overlong lines and the host's events. Most tests go through Join(), which works in a
 * temporary folder of its own, returns the output and leaves the log in the fixture. Options and
 * host last for the whole test, so settings and recorded events pile up over several Join() calls
 * unless a test resets them.
 */
#include "operations/text_to_one_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/exclude_settings.hpp"
#include "operations/frame.hpp"
#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

class TextToOneLineTest : public ::testing::Test {
 protected:
  std::string Join(std::string_view text) {
    TempFolder own;
    WriteFile(own / "in.txt", text);
    TextToOneLine({own / "in.txt", own / "in.out", true}, options, host);
    log = ReadOrNone(own / "in.full");
    return ReadFile(own / "in.out");
  }

  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  std::string log;
};

TEST_F(TextToOneLineTest, JoinsParagraphs) {
  // A line that starts with a dash, a star or a space begins a new output line, and a digit does
  // so only with firstNumber. One empty line closes each paragraph, the last one too. In "only
  // spaces" the middle line is text, not a blank: its leading space starts a new line, cleaning
  // empties it, and b joins after a space, giving " b".
  struct Case {
    const char* name;
    std::string input;
    bool firstNumber;
    std::string output;
  } const cases[] = {
      {"two lines", "Hello,\r\nworld!\r\n\r\n", false, "Hello, world!\r\n\r\n"},
      {"dialog lines", "- Go!\r\n- No.\r\n", false, "- Go!\r\n- No.\r\n\r\n"},
      {"a digit starts a paragraph", "text\r\n12\r\nmore\r\n", true, "text\r\n12 more\r\n\r\n"},
      {"a digit joins", "text\r\n12\r\nmore\r\n", false, "text 12 more\r\n\r\n"},
      {"star", "a\r\n*b\r\n", false, "a\r\n*b\r\n\r\n"},
      {"blank runs", "a\r\n\r\n \r\n\r\nb\r\n", false, "a\r\n\r\nb\r\n\r\n"},
      {"leading blanks vanish", "\r\n \r\na\r\n", false, "a\r\n\r\n"},
      {"spaces cleaned", "  a   b  \r\n c  \r\n", false, "a b\r\nc\r\n\r\n"},
      {"only spaces", "a\r\n   \r\nb\r\n", false, "a\r\n b\r\n\r\n"},
      {"blank lines only", "\r\n \r\n\r\n", false, ""},
      {"empty file", "", false, ""},
      {"LF-only file is one line", "a\nb\n", false, "a\nb\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // Set for every case, or the one case with true would carry over to those after it.
    options.cbFirstNumber = c.firstNumber;
    EXPECT_EQ(Join(c.input), c.output) << c.name;
  }
}

// With a shape to keep, a subtitle whose every cleaned line fits and whose lines are few
// enough stays line for line; any other is joined whole, from its first line.
TEST_F(TextToOneLineTest, KeepsSubtitlesOfTheShapeAsTheyAre) {
  const std::string input = Cp1251(
      "Мы шли вдоль реки,\r\n а потом  в лес.\r\n\r\n\r\n"             // kept, cleaned
      "Я думаю, что нам\r\nвсем пора идти домой, уже поздно.\r\n\r\n"  // a long line
      "- Ты где?\r\n- Дома.\r\n\r\n"                                   // kept
      "Один\r\nдва\r\nтри\r\n\r\n"                                     // three lines
      "- Куда?\r\n- Туда,\r\nза реку.\r\n");                           // three, with turns
  TempFolder own;
  WriteFile(own / "in.txt", input);
  options.SubtitleFullLength = 20;
  const OperationCall call{own / "in.txt", own / "in.out", false};
  // The shape is an argument of the step, so this test can't use Join(). SubtitleFullLength is
  // separate and rules only the log: the sixth input line has 33 characters and is logged, but the
  // joined line of 50 is not, as input lines are what is measured.
  RunOperation(TextToOneLineStep({.maxLength = 20, .maxLines = 2}), call, options, host);
  EXPECT_EQ(ReadFile(own / "in.out"),
            Cp1251("Мы шли вдоль реки,\r\nа потом в лес.\r\n\r\n"
                   "Я думаю, что нам всем пора идти домой, уже поздно.\r\n\r\n"
                   "- Ты где?\r\n- Дома.\r\n\r\n"
                   "Один два три\r\n\r\n"
                   "- Куда?\r\n- Туда, за реку.\r\n\r\n"));
  // Lines are logged as always, kept or joined.
  EXPECT_EQ(ReadFile(own / "in.full"), "6 = Subtitle Full Length is 33 > 20\r\n");
}

TEST_F(TextToOneLineTest, AddsSpacesAfterDelimitersWhenAsked) {
  options.cbLineAddSpaceAfterDelimiters = true;
  EXPECT_EQ(Join("Yes,sir!\r\n"), "Yes, sir!\r\n\r\n");
  options.cbUseExclude = true;
  options.FixDelimitersMode = DelimiterExcludeMode::kExclude;
  options.edExcludeFix = "";
  // The comma between two digits stays tight, while the one before "ok" gets its space.
  EXPECT_EQ(Join("pi 13,14,ok\r\n"), "pi 13,14, ok\r\n\r\n");
  options.edDelimiters = "";
  EXPECT_EQ(Join("Yes,sir!\r\n"), "Yes,sir!\r\n\r\n");
}

TEST_F(TextToOneLineTest, RussianTypographyKeepsQuotesMarkupAndAddresses) {
  const std::string text = Cp1251(
      "{\\an8}«Бубум!» —\r\n"
      "сказал он,и вышел.\r\n"
      "\r\n"
      "<font color=\"#ff0000\">Пишите на name[at]gmail.com,</font>\r\n"
      "ссылка: https://ya.ru/search?text=кино,сериалы\r\n");
  options.cbLineAddSpaceAfterDelimiters = true;
  options.RussianTypography = true;
  // With Russian typography on, the result must be the same whichever exclude setting is applied.
  for (const ExcludeSetting& setting : kExcludeSettings) {
    setting.ApplyTo(options);
    EXPECT_EQ(Join(text), Cp1251("{\\an8}«Бубум!» — сказал он, и вышел.\r\n"
                                 "\r\n"
                                 "<font color=\"#ff0000\">Пишите на name[at]gmail.com,</font> "
                                 "ссылка: https://ya.ru/search?text=кино,сериалы\r\n"
                                 "\r\n"))
        << setting.Name();
  }
  options.RussianTypography = false;
  // The loop leaves its last setting in the options; switching excludes off shows what the plain
  // delimiter rule does to the same text.
  options.cbUseExclude = false;
  EXPECT_EQ(Join(text), Cp1251("{\\an8}«Бубум! » — сказал он, и вышел.\r\n"
                               "\r\n"
                               "<font color=\"#ff0000\">Пишите на name[at] gmail.com, </font> "
                               "ссылка: https://ya.ru/search? text=кино, сериалы\r\n"
                               "\r\n"));
}

TEST_F(TextToOneLineTest, LogsCleanedLinesLongerThanTheLimit) {
  struct Case {
    int limit;
    std::string log;
  } const cases[] = {
      {0, "<none>"},  // no limit
      {-3, "<none>"},
      {1, "1 = Subtitle Full Length is 6 > 1\r\n4 = Subtitle Full Length is 13 > 1\r\n"},
      {6, "4 = Subtitle Full Length is 13 > 6\r\n"},
      {13, "<none>"},
  };
  for (const Case& c : cases) {
    options.SubtitleFullLength = c.limit;
    Join("Hello,   \r\n\r\n  \r\nworld of text\r\n");
    EXPECT_EQ(log, c.log) << c.limit;
  }
  options.SubtitleFullLength = 6;
  // Drops the events of the runs above, so that the next check sees those of one run.
  host.events.clear();
  Join("Hello,\r\nworld of text\r\n");
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "select: *.full", "busy: off"}));
}

TEST_F(TextToOneLineTest, NothingLoggedShowsItsMessageAndKeepsTheOutput) {
  Join("\r\n \r\n");
  EXPECT_EQ(log, "<none>");
  EXPECT_EQ(host.Messages(), (Events{"Null Full-length-file"}));
}

TEST_F(TextToOneLineTest, ALongParagraphStreams) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    input += "word" + std::to_string(i) + "\r\n";
    expected += (i ? " word" : "word") + std::to_string(i);
  }
  // The input has no blank line, so all 100000 words must come out as a single line of 988889
  // characters.
  EXPECT_EQ(Join(input), expected + "\r\n\r\n");
}

}  // namespace
}  // namespace kestro
