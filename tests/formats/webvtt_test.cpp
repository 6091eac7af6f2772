/*
 * Checks the WebVTT reader on small files: the cues it finds, the blocks it passes over, the text
 * it gives back and the line at which it refuses. The expected values come from tables, and the
 * files are built with File and read through Read or the shared helpers. A change of lines is
 * tested on its own, as is the time parser, whose rules are stricter than those for SubRip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/reading.hpp"
#include "formats/timecode.hpp"

namespace kestro {
namespace {

using namespace test_support;

// The cues carry no number here, even where a line "1" or "2" names them; labels count positions,
// so the cue after the text identifier is still "2". A number alone before a time line ends the
// text above it even without an empty line. An arrow inside text doesn't make a time line, and a
// file with the signature alone is valid and has no cues.
const std::vector<FileCase>& FileCases() {
  static const std::vector<FileCase> cases = {
      {"cues with and without hours",
       "WEBVTT\n\n00:01.000 --> 00:04.000\nПривет, как дела?\n\n"
       "00:00:05.000 --> 00:00:07.500\n- Хорошо.\n- А у тебя?\n",
       {{"1 00:01.000", 1000, 4000, "Привет, как дела?", {"Привет, как дела?"}},
        {"2 00:00:05.000", 5000, 7500, "- Хорошо.\n- А у тебя?", {"- Хорошо.", "- А у тебя?"}}}},
      {"a header with text and metadata",
       "WEBVTT - Русские субтитры\nKind: captions\nLanguage: ru\n\n"
       "00:01.000 --> 00:02.000\nТекст\n",
       {{"1 00:01.000", 1000, 2000, "Текст", {"Текст"}}}},
      {"comments, styles and regions stay as they are",
       "WEBVTT\n\nNOTE Сделано вручную\nвторая строка заметки\n\n"
       "STYLE\n::cue {\n  color: yellow;\n}\n\nREGION\nid:fred\nwidth:40%\n\nNOTE\n\n"
       "00:01.000 --> 00:02.000 region:fred\nТекст\n\nNOTE\tв конце\n",
       {{"1 00:01.000", 1000, 2000, "Текст", {"Текст"}}}},
      {"identifiers and cue settings",
       "WEBVTT\n\n1\n00:01.000 --> 00:02.000 line:0 position:20% align:start\nПервый\n\n"
       "вступление\n00:03.000 --> 00:04.000\nВторой\n",
       {{"1 00:01.000", 1000, 2000, "Первый", {"Первый"}},
        {"2 00:03.000", 3000, 4000, "Второй", {"Второй"}}}},
      {"tags of every kind",
       "WEBVTT\n\n00:01.000 --> 00:04.000\n<v Анна>Привет, <c.yellow>как</c> дела?</v>\n"
       "<i>Хорошо</i> <00:02.500>а у <b>тебя</b>?\n",
       {{"1 00:01.000",
         1000,
         4000,
         "<v Анна>Привет, <c.yellow>как</c> дела?</v>\n<i>Хорошо</i> <00:02.500>а у <b>тебя</b>?",
         {"Привет, как дела?", "Хорошо а у тебя?"}}}},
      {"no empty line between cues: a number alone names the next",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nПривет\n2\n00:03.000 --> 00:04.000\nПока",
       {{"1 00:01.000", 1000, 2000, "Привет", {"Привет"}},
        {"2 00:03.000", 3000, 4000, "Пока", {"Пока"}}}},
      {"extra empty lines and a header line with a tab",
       "WEBVTT\tзаголовок\n\n\n \n00:01.000 --> 00:02.000\nПривет\n\n\n",
       {{"1 00:01.000", 1000, 2000, "Привет", {"Привет"}}}},
      {"a line with an arrow inside text is text",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nСтрелка --> вправо\n",
       {{"1 00:01.000", 1000, 2000, "Стрелка --> вправо", {"Стрелка --> вправо"}}}},
      {"only the signature", "WEBVTT", {}},
  };
  return cases;
}

TEST(WebVttReaderTest, ReadsFilesAsWritten) {
  ExpectReadsAsWritten(SubtitleFormat::kWebVtt, FileCases());
}

TEST(WebVttReaderTest, KeepsAByteOrderMarkBeforeTheSignature) {
  // The mark is joined on after File, as three raw bytes, and the signature must still be found
  // behind it.
  const std::string file = "\xEF\xBB\xBF" + File("WEBVTT\n\n00:01.000 --> 00:02.000\nПривет\n");
  ExpectCues(Read(SubtitleFormat::kWebVtt, file), file,
             {{"1 00:01.000", 1000, 2000, "Привет", {"Привет"}}}, "\n");
}

TEST(WebVttReaderTest, RebuildsChangedLinesWithTheirTags) {
  const std::string file =
      File("WEBVTT\r\n\r\n00:01.000 --> 00:04.000\r\n<v Анна>Привет,</v>\r\n<i>как дела?</i>\r\n");
  // Joins the two lines with one space. The space inside the voice tag is no part of the lines, so
  // the tag comes back whole, and the new space lands between the closing tag and the next opening
  // one.
  const Reading reading = Read(SubtitleFormat::kWebVtt, file, 0, [](const auto& lines) {
    return std::vector<std::string>{lines[0] + " " + lines[1]};
  });
  ASSERT_EQ(reading.cues.size(), 1u);
  EXPECT_EQ(reading.cues[0].changed, File("<v Анна>Привет,</v> <i>как дела?</i>"));
}

TEST(WebVttReaderTest, RefusesWhatIsNoWebVttNamingTheLine) {
  struct Case {
    const char* file;
    long long line;
  } cases[] = {
      {"", 1},
      {"WEBVT\n", 1},
      {"WEBVTTX\n", 1},
      {"\nWEBVTT\n", 1},
      {"1\n00:00:01,000 --> 00:00:02,000\nПривет\n", 1},
      {"WEBVTT\n\nвступление\nПривет\n", 4},
      {"WEBVTT\n\nвступление", 3},
      {"WEBVTT\n\nNOTEBOOK\n\n", 4},
      {"WEBVTT\n\n00:01,000 --> 00:02,000\nПривет\n", 3},
      {"WEBVTT\n\n00:01.000 --> 00:02.0\n", 3},
      {"WEBVTT\n\n00:01.000 --> 00:02.000\nПривет\n\n00:61.000 --> 00:62.000\n", 6},
  };
  for (const Case& c : cases)
    ExpectRefusedAt(SubtitleFormat::kWebVtt, c.file, c.line);
}

// Without hours the text starts with two-digit minutes, which must stay below 60 even then, so
// "60:00.000" is refused. Hours may have one digit or more. The fraction needs a dot and exactly
// three digits. "1:01:02.500" gives (61 * 60 + 2) * 1000 + 500 = 3662500.
TEST(WebVttTimeTest, ReadsMinutesOrHoursFirst) {
  struct Case {
    const char* text;
    std::optional<long long> ms;
  } cases[] = {
      {"01:02.500", 62500},          {"00:01:02.500", 62500},      {"1:01:02.500", 3662500},
      {"100:00:00.000", 360000000},  {"59:59.999", 3599999},       {"01:02,500", std::nullopt},
      {"01:02.5", std::nullopt},     {"01:02.5000", std::nullopt}, {"1:02.500", std::nullopt},
      {"60:00.000", std::nullopt},   {"00:60.000", std::nullopt},  {"01:02", std::nullopt},
      {"1:2:3:4.500", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseWebVttTime(c.text), c.ms) << c.text;
}

}  // namespace
}  // namespace kestro
