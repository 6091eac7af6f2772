/*
 * Checks what the SubRip reader takes from a file, what it writes back and where it refuses. Most
 * tests build a small file from readable text with File, run it through Read, in places with an
 * operation that replaces the lines of a cue, and compare the cues and the written text with what
 * the table or test expects. Refused files are checked by the line named in the error. The time
 * parser is also tested alone, since the reader depends on its limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/reading.hpp"
#include "formats/timecode.hpp"

namespace kestro {
namespace {

using namespace test_support;

// Each expected cue gives its label, start and end in milliseconds, its text as it stands in the
// file, its lines without markup, and its number if one is written. A last value is given where
// the lines rebuild something other than that text: lines of markup alone vanish, and their pieces
// move to the line beside them.
const std::vector<FileCase>& FileCases() {
  // A number belongs to the next cue only if a time line follows it: "2" before a time line ends
  // the cue above, while "1999" before an empty line is text. A cue without a number is labelled
  // by its position. For long times, 100:00:01.5 is 100 * 3600000 + 1000 + 500 = 360001500.
  static const std::vector<FileCase> cases = {
      {"two cues",
       "1\n00:00:01,000 --> 00:00:04,000\nПривет, как дела?\n\n"
       "2\n00:00:05,500 --> 00:00:07,250\n- Хорошо.\n- А у тебя?\n\n",
       {{"1 00:00:01,000", 1000, 4000, "Привет, как дела?", {"Привет, как дела?"}, 1},
        {"2 00:00:05,500", 5500, 7250, "- Хорошо.\n- А у тебя?", {"- Хорошо.", "- А у тебя?"}, 2}}},
      {"markup lifted",
       "1\n00:00:01,000 --> 00:00:04,000\n<i>Привет, как дела?</i>\n{\\an8}<b>Наверху</b>\n\n",
       {{"1 00:00:01,000",
         1000,
         4000,
         "<i>Привет, как дела?</i>\n{\\an8}<b>Наверху</b>",
         {"Привет, как дела?", "Наверху"},
         1}}},
      {"no empty line and no line end at the end",
       "1\n00:00:01,000 --> 00:00:04,000\nПривет\n\n2\n00:00:05,000 --> 00:00:06,000\nПока",
       {{"1 00:00:01,000", 1000, 4000, "Привет", {"Привет"}, 1},
        {"2 00:00:05,000", 5000, 6000, "Пока", {"Пока"}, 2}}},
      {"numbers missing, wrong and repeated",
       "00:00:01,000 --> 00:00:02,000\nБез номера\n\n7\n00:00:03,000 --> 00:00:04,000\nСедьмой\n\n"
       "7\n00:00:05,000 --> 00:00:06,000\nОпять седьмой\n\n",
       {{"1 00:00:01,000", 1000, 2000, "Без номера", {"Без номера"}},
        {"7 00:00:03,000", 3000, 4000, "Седьмой", {"Седьмой"}, 7},
        {"7 00:00:05,000", 5000, 6000, "Опять седьмой", {"Опять седьмой"}, 7}}},
      {"extra empty lines and lines of spaces",
       "\n\n1\n00:00:01,000 --> 00:00:02,000\nПривет\n \t\n\n  2\t\n00:00:03,000 --> "
       "00:00:04,000\nПока\n\n\n",
       {{"1 00:00:01,000", 1000, 2000, "Привет", {"Привет"}, 1},
        {"2 00:00:03,000", 3000, 4000, "Пока", {"Пока"}, 2}}},
      {"no empty line between cues: the number belongs to the next",
       "1\n00:00:01,000 --> 00:00:02,000\nПривет\n2\n00:00:03,000 --> 00:00:04,000\nПока\n",
       {{"1 00:00:01,000", 1000, 2000, "Привет", {"Привет"}, 1},
        {"2 00:00:03,000", 3000, 4000, "Пока", {"Пока"}, 2}}},
      {"a number inside the text without a time line after it is text",
       "1\n00:00:01,000 --> 00:00:02,000\nСчёт:\n1999\n\n",
       {{"1 00:00:01,000", 1000, 2000, "Счёт:\n1999", {"Счёт:", "1999"}, 1}}},
      {"cues without text",
       "1\n00:00:01,000 --> 00:00:02,000\n2\n00:00:03,000 --> 00:00:04,000\n"
       "00:00:05,000 --> 00:00:06,000\nТекст\n",
       {{"1 00:00:01,000", 1000, 2000, "", {}, 1},
        {"2 00:00:03,000", 3000, 4000, "", {}, 2},
        {"3 00:00:05,000", 5000, 6000, "Текст", {"Текст"}}}},
      {"times as players take them",
       "1\n100:00:01.5 --> 100:00:02,25\nДолго\n\n"
       "2\n0:00:03,000-->0:00:04,000\nБез пробелов\n\n"
       "3\n00:00:05,000 \t-->   00:00:06,000  X1:100 X2:600 Y1:50 Y2:80\nС местом\n",
       {{"1 100:00:01.5", 360001500, 360002250, "Долго", {"Долго"}, 1},
        {"2 0:00:03,000", 3000, 4000, "Без пробелов", {"Без пробелов"}, 2},
        {"3 00:00:05,000", 5000, 6000, "С местом", {"С местом"}, 3}}},
      {"brackets that open no markup are text",
       "1\n00:00:01,000 --> 00:00:02,000\n<Привет> и {привет}\n3 < 5, <<i>да</i>\n",
       {{"1 00:00:01,000",
         1000,
         2000,
         "<Привет> и {привет}\n3 < 5, <<i>да</i>",
         {"<Привет> и {привет}", "3 < 5, <да"},
         1}}},
      {"a line of markup alone is left out",
       "1\n00:00:01,000 --> 00:00:02,000\n<i>\nПривет</i>\n{\\an8} </i>\n\n",
       {{"1 00:00:01,000",
         1000,
         2000,
         "<i>\nПривет</i>\n{\\an8} </i>",
         {"Привет"},
         1,
         "<i>Привет</i>{\\an8}</i>"}}},
      {"dialog lines",
       "1\n00:00:01,000 --> 00:00:02,000\n<i>- Ты где?</i>\n- Дома, <b>где же</b> ещё.\n",
       {{"1 00:00:01,000",
         1000,
         2000,
         "<i>- Ты где?</i>\n- Дома, <b>где же</b> ещё.",
         {"- Ты где?", "- Дома, где же ещё."},
         1}}},
  };
  return cases;
}

TEST(SubRipReaderTest, ReadsFilesAsWritten) {
  ExpectReadsAsWritten(SubtitleFormat::kSubRip, FileCases());
}

TEST(SubRipReaderTest, KeepsAByteOrderMarkOnTheFirstLine) {
  const std::string bom = "\xEF\xBB\xBF";
  // The mark must hide neither a number nor a time line. The label is the same for both bodies,
  // because the missing number is replaced by position 1; only the number itself differs.
  for (const std::string body :
       {"1\n00:00:01,000 --> 00:00:02,000\nПривет\n", "00:00:01,000 --> 00:00:02,000\nПривет\n"}) {
    const std::string file = bom + File(body);
    const Reading reading = Read(SubtitleFormat::kSubRip, file);
    ExpectCues(reading, file,
               {{"1 00:00:01,000",
                 1000,
                 2000,
                 "Привет",
                 {"Привет"},
                 body.starts_with('1') ? std::optional<long long>(1) : std::nullopt}},
               "\n");
  }
}

// Each line keeps its own end; lines an operation makes end as the time line does.
TEST(SubRipReaderTest, KeepsMixedLineEndsAndJoinsAsTheTimeLineEnds) {
  const std::string file = File("1\r\n00:00:01,000 --> 00:00:02,000\nПривет\rмир\r\n\r\n");
  // Uses two lines, so the CR between the words must have parted them. The second line it returns
  // is new and has no end of its own in the file.
  const Reading reading = Read(SubtitleFormat::kSubRip, file, 0, [](const auto& lines) {
    return std::vector<std::string>{lines[0] + " " + lines[1], Cp1251("и всё")};
  });
  ASSERT_EQ(reading.cues.size(), 1u);
  EXPECT_EQ(reading.written, file);
  EXPECT_EQ(reading.cues[0].raw, File("Привет\rмир"));
  EXPECT_EQ(reading.cues[0].lines, Cp1251({"Привет", "мир"}));
  // The new break is the LF of the time line, neither the CR that stood in the text nor the CR LF
  // around the cue.
  EXPECT_EQ(reading.cues[0].changed, File("Привет мир\nи всё"));
}

// A time line at the very end has no line end to copy; new lines then end in CR LF.
TEST(SubRipReaderTest, JoinsWithCrLfAfterATimeLineWithoutEnd) {
  const std::string file = File("1\n00:00:01,000 --> 00:00:02,000");
  const Reading reading = Read(SubtitleFormat::kSubRip, file, 0, [](const auto&) {
    return Cp1251({"Новый", "текст"});
  });
  ASSERT_EQ(reading.cues.size(), 1u);
  EXPECT_EQ(reading.cues[0].raw, "");
  EXPECT_EQ(reading.rewritten, file + File("Новый\r\nтекст"));
}

// What an operation does to the lines, the tags stay by the words they stood by.
TEST(SubRipReaderTest, RebuildsChangedLinesWithTheirTags) {
  // Covers joining, splitting and shortening. In the split, the closing tag goes to the second
  // line while the opening one stays on the first. When "Привет" shrinks to "Пр", the closing tag
  // moves up behind what is left instead of being lost.
  struct Case {
    std::string text;
    std::vector<std::string> changed;  // the new lines
    std::string rebuilt;
  } cases[] = {
      {"<i>Привет,</i>\n<i>как дела?</i>",
       {"Привет, как дела?"},
       "<i>Привет,</i> <i>как дела?</i>"},
      {"{\\an8}<i>Привет, как дела?</i>",
       {"Привет,", "как дела?"},
       "{\\an8}<i>Привет,\nкак дела?</i>"},
      {"- <b>Ты где?</b>\n- Дома.", {"- Ты где? - Дома."}, "- <b>Ты где?</b> - Дома."},
      {"<i>Привет</i>", {"Пр"}, "<i>Пр</i>"},
  };
  for (const Case& c : cases) {
    const std::string file = File("1\n00:00:01,000 --> 00:00:02,000\n" + c.text + "\n");
    std::vector<std::string> changed;
    for (const std::string& line : c.changed)
      changed.push_back(Cp1251(line));
    // The operation ignores the lines it is given and returns the same new ones for any cue, so
    // each file must hold exactly one.
    const Reading reading =
        Read(SubtitleFormat::kSubRip, file, 0, [&](const auto&) { return changed; });
    ASSERT_EQ(reading.cues.size(), 1u) << c.text;
    EXPECT_EQ(reading.cues[0].changed, File(c.rebuilt)) << c.text;
  }
}

// Any byte but CR and LF is text: the stand-in 0x98, NUL, 0xA0, brackets.
TEST(SubRipReaderTest, TakesEveryByteValueAsText) {
  std::string line;
  // Goes up through the values and leaves out two, so the line has 254 bytes. In this order the
  // brackets enclose only "=" and "|", which is no markup, so the line is expected back whole.
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') line += static_cast<char>(b);
  }
  // Built without File, because the bytes must reach the reader just as they are.
  const std::string file = "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + line + "\r\n\r\n";
  const Reading reading = Read(SubtitleFormat::kSubRip, file);
  ASSERT_EQ(reading.cues.size(), 1u);
  EXPECT_EQ(reading.written, file);
  EXPECT_EQ(reading.cues[0].raw, line);
  EXPECT_EQ(reading.cues[0].lines, std::vector<std::string>{line});
}

TEST(SubRipReaderTest, RefusesWhatIsNoSubRipNamingTheLine) {
  struct Case {
    const char* file;
    long long line;
  } cases[] = {
      {"Привет, как дела?\n", 1},
      {"1\nПривет\n", 2},
      {"1\n\n00:00:01,000 --> 00:00:02,000\nПривет\n", 2},
      {"1\n00:00:01,000 --> 00:00:02,000\nТекст\n\nПросто текст\n", 5},
      {"1\n00:00:01,000 --> 00:00:02,000\nТекст\n\n2\n", 5},
      {"1\n00:00:01,000 --> 00:00:02,000\nТекст\n\n2", 5},
      {"1\n00:00:01,000 --> 00:00:0x,000\n", 2},
      {"1\n00:60:01,000 --> 00:61:00,000\n", 2},
      {"1\n00:00:01,000 - 00:00:02,000\n", 2},
      {"1\n00:00:01,000 --> 00:00:02,0000\n", 2},
      {"\n\n\n1\n00:00:01 --> 00:00:02\n", 5},
  };
  for (const Case& c : cases)
    ExpectRefusedAt(SubtitleFormat::kSubRip, c.file, c.line);
}

// The whole text must be a time, so blanks around it have to be removed first. Hours take one
// digit or more, minutes and seconds exactly two and less than 60, the fraction one to three after
// a comma or a dot. The fraction is scaled by its length: ",5" is 500 ms and ",05" is 50. Hours
// too large for the number type give no time instead of a wrapped one.
TEST(SubRipTimeTest, ReadsTimesAsPlayersDo) {
  struct Case {
    const char* text;
    std::optional<long long> ms;
  } cases[] = {
      {"00:00:01,000", 1000},
      {"00:00:01.000", 1000},
      {"01:02:03,004", 3723004},
      {"1:02:03,004", 3723004},
      {"123:00:00,000", 442800000},
      {"00:00:01,5", 1500},
      {"00:00:01,05", 1050},
      {"00:59:59,999", 3599999},
      {"", std::nullopt},
      {"00:00:01", std::nullopt},
      {"00:00:01,", std::nullopt},
      {"00:00:01,0000", std::nullopt},
      {"00:60:00,000", std::nullopt},
      {"00:00:60,000", std::nullopt},
      {"0:0:01,000", std::nullopt},
      {"00:00:01;000", std::nullopt},
      {" 00:00:01,000", std::nullopt},
      {"00:00:01,000 ", std::nullopt},
      {"-00:00:01,000", std::nullopt},
      {"00:00:01,00a", std::nullopt},
      {"99999999999999999999:00:00,000", std::nullopt},
      {"0a:00:01,000", std::nullopt},
      {"00:0a:01,000", std::nullopt},
      {"00:00:0a,000", std::nullopt},
      {"00:00:01,0a0", std::nullopt},
      {"00:00:01,00a", std::nullopt},
      {"00:00:01:000", std::nullopt},
      {"00-00:01,000", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseSubRipTime(c.text), c.ms) << c.text;
}

}  // namespace
}  // namespace kestro
