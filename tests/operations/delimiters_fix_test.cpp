/*
 * Runs TextDelimitersFix on files in temporary folders and checks what it leaves behind: the
 * output bytes, the .fix log, the returned outcome and the calls recorded by the host. Most tests
 * go through Fix, which writes the input and starts the run with the fixture's options and host.
 * Both last for the whole test, so an option set for one run still holds in the next. A run stops
 * when its output already exists, so tests that produce several outputs give each run its own
 * folder.
 */
#include "operations/delimiters_fix.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/exclude_settings.hpp"
#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support
using namespace std::string_literals;

// Stands in the log between the entries and the summary, and is compared byte for byte, so its
// length counts.
const std::string kSeparator(52, '=');

class DelimitersFixTest : public ::testing::Test {
 protected:
  // Rewrites the input on each call but leaves the output alone, so a second call in one test gets
  // through only if the first left no output.
  OperationOutcome Fix(std::string_view text, FixMode mode = FixMode::kFixAround,
                       bool interactive = true) {
    WriteFile(input, text);
    return TextDelimitersFix({input, output, interactive}, mode, options, host);
  }

  // Declared ahead of the paths, whose initialisers use it: members are initialised in the order
  // of declaration.
  TempFolder folder;
  std::string input = folder / "film.txt";
  std::string output = folder / "film.out";
  std::string log = folder / "film.fix";
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
};

TEST_F(DelimitersFixTest, FixesChangedLinesAndLogsThem) {
  EXPECT_EQ(Fix("Hello ,world\r\n\r\n \r\nfine, ok\r\nend  "), OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(output), "Hello, world\r\n\r\n \r\nfine, ok\r\nend\r\n");
  // Exactly two changed lines: the log gets the separator and the summary too.
  EXPECT_EQ(ReadFile(log),
            "1 = Fix Space Around Delimiters\r\n5 = Fix Space Around Delimiters\r\n" + kSeparator +
                "\r\n>> 2 Fixed Strings\r\n");
  // The whole list is compared, so an extra, missing or reordered call fails: the status and the
  // selection both fall between busy on and busy off.
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "status: >> 2 Fixed Strings",
                                 "select: *.fix", "busy: off"}));
}

TEST_F(DelimitersFixTest, OneChangedLineHasNoSummaryAndNoStatus) {
  Fix("a ,b\r\nok\r\n");
  EXPECT_EQ(ReadFile(log), "1 = Fix Space Around Delimiters\r\n");
  // With a start position of 0, rfind can match only at the front, so this is a test for the
  // prefix: 0 means that the event begins with "status".
  for (const std::string& event : host.events)
    EXPECT_NE(event.rfind("status", 0), 0u) << event;
}

TEST_F(DelimitersFixTest, FiveChangedLinesSetTheStatusAlsoWhenNotInteractive) {
  Fix("ab,cd\r\nab,cd\r\nab,cd\r\nab,cd\r\nab,cd\r\n", FixMode::kFixAround, /*interactive=*/false);
  EXPECT_NE(ReadFile(log).find(kSeparator + "\r\n>> 5 Fixed Strings\r\n"), std::string::npos);
  // The same place in the list as in the interactive run above, where the extension and busy on
  // come first.
  EXPECT_EQ(host.events[2], "status: >> 5 Fixed Strings");
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(DelimitersFixTest, NothingChangedLeavesNoOutputAndNoLog) {
  EXPECT_EQ(Fix("Hello, world\r\n\r\n"), OperationOutcome::kNothingToChange);
  EXPECT_FALSE(Exists(output));
  EXPECT_FALSE(Exists(log));
  EXPECT_EQ(host.Messages(), (Events{"Null Fix-length-file"}));
}

TEST_F(DelimitersFixTest, ModesApplyTheirStepsAndLogTexts) {
  struct Case {
    FixMode mode;
    const char* line;
    const char* fixed;
    const char* logText;
  } const cases[] = {
      {FixMode::kFixAround, "ab ,cd", "ab, cd", "1 = Fix Space Around Delimiters\r\n"},
      {FixMode::kAddAfter, "ab ,cd", "ab , cd", "1 = Add Space After Delimiters\r\n"},
      {FixMode::kDeleteBefore, "ab ,cd", "ab,cd", "1 = Del Space Before Delimiters\r\n"},
  };
  // The three modes get the same line, which tells their steps apart: kAddAfter keeps the space
  // before the comma, kDeleteBefore adds none after it, and kFixAround does both steps. The input
  // has no line end, yet each output has one.
  for (const Case& c : cases) {
    TempFolder own;
    WriteFile(own / "x.txt", c.line);
    TextDelimitersFix({own / "x.txt", own / "x.out", false}, c.mode, options, host);
    EXPECT_EQ(ReadFile(own / "x.out"), std::string(c.fixed) + "\r\n");
    EXPECT_EQ(ReadFile(own / "x.fix"), c.logText);
  }
}

// A NUL that ends a line goes where spaces are deleted, also amid lines that are copied
// whole for holding nothing to fix.
TEST_F(DelimitersFixTest, ANulEndingALineIsDroppedWhereSpacesAreDeleted) {
  // The s suffix keeps the NUL inside the string; built from a plain literal, the text would stop
  // after "OK".
  const std::string text = "fine\r\nOK\0\r\nfine\r\n"s;
  struct Case {
    FixMode mode;
    const char* output;  // nullptr: nothing fixed
    const char* logText;
  } const cases[] = {
      {FixMode::kFixAround, "fine\r\nOK\r\nfine\r\n", "2 = Fix Space Around Delimiters\r\n"},
      {FixMode::kDeleteBefore, "fine\r\nOK\r\nfine\r\n", "2 = Del Space Before Delimiters\r\n"},
      {FixMode::kAddAfter, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TempFolder own;
    WriteFile(own / "x.txt", text);
    TextDelimitersFix({own / "x.txt", own / "x.out", false}, c.mode, options, host);
    EXPECT_EQ(ReadOrNone(own / "x.out"), c.output ? c.output : "<none>");
    EXPECT_EQ(ReadOrNone(own / "x.fix"), c.logText ? c.logText : "<none>");
  }
}

TEST_F(DelimitersFixTest, ExcludeRulesFollowTheOptions) {
  options.cbUseExclude = true;
  options.FixDelimitersMode = DelimiterExcludeMode::kExclude;
  // A comma between two digits counts as part of a number under kExclude, so "13,14" stays closed
  // up.
  EXPECT_EQ(Fix("pi 13,14\r\n"), OperationOutcome::kNothingToChange);
  EXPECT_FALSE(Exists(output));  // unchanged under the exclude rules
  // Only the flag changes and the mode stays kExclude, so the result below shows that the mode has
  // no effect while the flag is off. This second run can write its output because the first left
  // none.
  options.cbUseExclude = false;
  Fix("pi 13,14\r\n");
  EXPECT_EQ(ReadFile(output), "pi 13, 14\r\n");
}

// Quotes, brackets, override blocks, tags and addresses come through as they are, in every
// exclude mode; the rest of each line is fixed as before.
TEST_F(DelimitersFixTest, RussianTypographyKeepsQuotesMarkupAndAddresses) {
  const std::string text = Cp1251(
      "{\\an8}«Бубум!» — сказал он,и вышел.\r\n"
      "Он спросил: \"Чьи это машины?\". Никто.\r\n"
      "<i>Пишите на name[at]gmail.com ,ждём.</i>\r\n"
      "Ссылка: https://ya.ru/search?text=кино,сериалы\r\n"
      "{\\fad(320,689)}Тише!Он спит.\r\n"
      "{\\pos(10 ,20)}Стой ,кто идёт?\r\n");
  const std::string typeset = Cp1251(
      "{\\an8}«Бубум!» — сказал он, и вышел.\r\n"
      "Он спросил: \"Чьи это машины?\". Никто.\r\n"
      "<i>Пишите на name[at]gmail.com, ждём.</i>\r\n"
      "Ссылка: https://ya.ru/search?text=кино,сериалы\r\n"
      "{\\fad(320,689)}Тише! Он спит.\r\n"
      "{\\pos(10 ,20)}Стой, кто идёт?\r\n");
  const std::string logText =
      "1 = Fix Space Around Delimiters\r\n3 = Fix Space Around Delimiters\r\n"
      "5 = Fix Space Around Delimiters\r\n6 = Fix Space Around Delimiters\r\n" +
      kSeparator + "\r\n>> 4 Fixed Strings\r\n";
  // Each run in a folder of its own: an output that exists already stops a run.
  const auto fix = [&](std::string& logged) {
    TempFolder own;
    WriteFile(own / "x.txt", text);
    TextDelimitersFix({own / "x.txt", own / "x.out", false}, FixMode::kFixAround, options, host);
    logged = ReadOrNone(own / "x.fix");
    return ReadOrNone(own / "x.out");
  };
  std::string logged;
  // Set once for the whole loop: ApplyTo writes only the two exclude options and leaves this one
  // standing.
  options.RussianTypography = true;
  for (const ExcludeSetting& setting : kExcludeSettings) {
    setting.ApplyTo(options);
    EXPECT_EQ(fix(logged), typeset) << setting.Name();
    EXPECT_EQ(logged, logText) << setting.Name();
  }

  // The same text under the plain rules, as a contrast: now the quotes, the address and the
  // override blocks are broken up, as in "320,689" becoming "320, 689". The exclude flag has to be
  // cleared as well, since the last setting of the loop left it on.
  options.RussianTypography = false;
  options.cbUseExclude = false;
  EXPECT_EQ(fix(logged), Cp1251("{\\an8}«Бубум! » — сказал он, и вышел.\r\n"
                                "Он спросил: \"Чьи это машины? \". Никто.\r\n"
                                "<i>Пишите на name[at] gmail.com, ждём.</i>\r\n"
                                "Ссылка: https://ya.ru/search? text=кино, сериалы\r\n"
                                "{\\fad(320, 689) }Тише! Он спит.\r\n"
                                "{\\pos(10, 20) }Стой, кто идёт?\r\n"));
}

TEST_F(DelimitersFixTest, EmptyDelimitersStopFirst) {
  options.edDelimitersFix = "";
  // An existing output would stop the run by itself. As the only message is the one about
  // delimiters, that check must come before the one for the output.
  WriteFile(output, "old");
  EXPECT_EQ(Fix("a ,b\r\n"), OperationOutcome::kStoppedAtGuard);
  EXPECT_EQ(host.Messages(), (Events{"Not Set Delimiters!!!"}));
  EXPECT_EQ(ReadFile(output), "old");
}

TEST_F(DelimitersFixTest, RejectedExtensionEndsWithTheNothingFixedMessage) {
  // The line in it would be fixed in a .txt file, so the extension alone causes the refusal.
  const std::string srt = folder / "film.sub";
  WriteFile(srt, "a ,b\r\n");
  EXPECT_EQ(TextDelimitersFix({srt, output, true}, FixMode::kFixAround, options, host),
            OperationOutcome::kRejectedExtension);
  EXPECT_EQ(host.Messages(), (Events{"Not Support File extension: sub", "Null Fix-length-file"}));
  EXPECT_FALSE(Exists(output));
}

// Bad bytes, LF-only text and a huge run of delimiters: every non-space byte reaches the
// output in order.
TEST_F(DelimitersFixTest, KeepsEveryNonSpaceByte) {
  // The explicit length keeps the NUL after "a". The literal has 13 characters, so 14 also takes
  // in its closing NUL, which lands between "e" and the run of 1048576 exclamation marks.
  std::string text = std::string("a\0,b \xFF,c\nd ,e", 14) + std::string(1 << 20, '!') + " \r\n";
  options.edDelimitersFix = ",! ";
  Fix(text);
  std::string in, out;
  // Spaces are left out on both sides because the fix adds and deletes them, and CR and LF because
  // line ends may be added. What remains must match in content and order.
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') in += c;
  for (char c : ReadFile(output))
    if (c != ' ' && c != '\r' && c != '\n') out += c;
  EXPECT_EQ(out, in);
}

}  // namespace
}  // namespace kestro
