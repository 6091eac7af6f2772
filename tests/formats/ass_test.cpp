/*
 * Runs the ASS reader over small subtitle files and checks the cues it hands over, the text it
 * rebuilds from changed lines, the line its errors name and how it reads times. The tables hold
 * UTF-8, which the helpers turn into Windows-1251 bytes for the reader and for the expected texts
 * alike. Whole files must also come back byte for byte when the verbatim parts and the raw cue
 * texts are joined again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/reading.hpp"
#include "formats/timecode.hpp"

namespace kestro {
namespace {

using namespace test_support;

// Ends inside [Events], so a case only appends its own lines. The styles section has a Format line
// too, without Start, End or Text, which the reader must not take for the one that orders the
// Dialogue fields.
const std::string kHeader =
    "[Script Info]\n"
    "; Субтитры сделаны вручную\n"
    "Title: Пример\n"
    "ScriptType: v4.00+\n"
    "\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,"
    "1,2,2,2,10,10,10,204\n"
    "\n"
    "[Events]\n";
// Ten fields with Text last: the first nine commas of a Dialogue line part the fields, later ones
// belong to the text.
const std::string kFormat =
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

const std::vector<FileCase>& FileCases() {
  // A label is the cue's number among the Dialogue lines and its start time, so the Comment line
  // in the first case takes no number. \h reaches the lines as a no-break space, but stays \h in a
  // text that already holds such a space, or the two could not be told apart on rebuilding. In the
  // last case only "Привет" and "мир" are lines, so the blocks move in front of them and the empty
  // breaks go.
  static const std::vector<FileCase> cases = {
      {"dialogue, comments and styles",
       kHeader + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,{\\fad(320,689)}Привет, как дела?\n"
           "Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,Это не реплика\n"
           "Dialogue: 0,0:00:05.50,0:00:07.25,Default,Анна,0,0,0,,- Хорошо.\\N- А у тебя?\n",
       {{"1 0:00:01.00", 1000, 4000, "{\\fad(320,689)}Привет, как дела?", {"Привет, как дела?"}},
        {"2 0:00:05.50", 5500, 7250, "- Хорошо.\\N- А у тебя?", {"- Хорошо.", "- А у тебя?"}}}},
      {"override blocks inside the text",
       kHeader + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}Привет{\\i0}, "
           "{\\c&H00FFFF&}как{\\r} дела?\n",
       {{"1 0:00:01.00",
         1000,
         2000,
         "{\\i1}Привет{\\i0}, {\\c&H00FFFF&}как{\\r} дела?",
         {"Привет, как дела?"}}}},
      {"soft breaks and breaks inside blocks",
       kHeader + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Один\\nдва\\nтри\n"
           "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{заметка \\N внутри}Текст\\Nещё\n",
       {{"1 0:00:01.00", 1000, 2000, "Один\\nдва\\nтри", {"Один", "два", "три"}},
        {"2 0:00:03.00", 3000, 4000, "{заметка \\N внутри}Текст\\Nещё", {"Текст", "ещё"}}}},
      {"hard spaces",
       kHeader + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Глава\\h1. {\\b1}Начало\\h\n"
           "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Своя\u00A0и\\hнаша\n",
       {{"1 0:00:01.00", 1000, 2000, "Глава\\h1. {\\b1}Начало\\h", {"Глава\u00A01. Начало\u00A0"}},
        {"2 0:00:03.00", 3000, 4000, "Своя\u00A0и\\hнаша", {"Своя\u00A0и\\hнаша"}}}},
      {"a brace without its end is text",
       kHeader + kFormat + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Смайлик :-} и {:\n",
       {{"1 0:00:01.00", 1000, 2000, "Смайлик :-} и {:", {"Смайлик :-} и {:"}}}},
      {"no Format line",
       kHeader + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Привет, мир\n",
       {{"1 0:00:01.00", 1000, 2000, "Привет, мир", {"Привет, мир"}}}},
      {"SSA",
       "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
       "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
       "Dialogue: Marked=0,0:00:01.00,0:00:02.00,*Default,,0000,0000,0000,,Привет\n",
       {{"1 0:00:01.00", 1000, 2000, "Привет", {"Привет"}}}},
      {"fields in another order, spaces around them",
       "[Events]\n  format:End ,  START,Text\n"
       "Dialogue: 0:00:09.00 ,  0:00:08.00 , Привет, мир\n"
       "  Dialogue:0:00:10.00,0:00:09.50,\n",
       {{"1 0:00:08.00", 8000, 9000, " Привет, мир", {" Привет, мир"}},
        {"2 0:00:09.50", 9500, 10000, "", {}}}},
      {"dialogue outside [Events] is no cue",
       "[Script Info]\nDialogue: не реплика\n[events]\n" + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Реплика\n[Fonts]\n"
           "Dialogue: тоже не реплика\n",
       {{"1 0:00:01.00", 1000, 2000, "Реплика", {"Реплика"}}}},
      {"lines of markup alone",
       kHeader + kFormat +
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}\\NПривет\\N {\\i1} "
           "\\N\\Nмир\n",
       {{"1 0:00:01.00",
         1000,
         2000,
         "{\\an8}\\NПривет\\N {\\i1} \\N\\Nмир",
         {"Привет", "мир"},
         std::nullopt,
         "{\\an8}Привет\\N{\\i1}мир"}}},
  };
  return cases;
}

// Every case is read 15 times, with three line ends and five piece sizes, so no result may depend
// on where a Write ends.
TEST(AssReaderTest, ReadsFilesAsWritten) {
  ExpectReadsAsWritten(SubtitleFormat::kAss, FileCases());
}

TEST(AssReaderTest, KeepsAByteOrderMarkBeforeTheFirstSection) {
  // The mark is put in front after the conversion, because its three bytes are UTF-8. The Dialogue
  // line has no line end, so its cue must have come by the time Finish returns.
  const std::string file =
      "\xEF\xBB\xBF" + File("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,Привет");
  ExpectCues(Read(SubtitleFormat::kAss, file), file,
             {{"1 0:00:01.00", 1000, 2000, "Привет", {"Привет"}}}, "\n");
}

// Lines an operation makes are joined with \N, or \n in a text that broke only so; hard
// spaces go back as \h, and the override blocks next to the words they stood by.
TEST(AssReaderTest, RebuildsChangedLines) {
  struct Case {
    std::string text;
    std::vector<std::string> changed;
    // A single \N in the original is enough for \N throughout: "Один\nдва\Nтри" cut to two lines
    // gives "Один\Nдва", though \n stood between those words.
    std::string rebuilt;
  } cases[] = {
      {"{\\fad(320,689)}Привет, как дела?",
       {"Привет,", "как дела?"},
       "{\\fad(320,689)}Привет,\\Nкак дела?"},
      {"Один\\nдва", {"Один", "два", "три"}, "Один\\nдва\\nтри"},
      {"Один\\nдва\\Nтри", {"Один", "два"}, "Один\\Nдва"},
      {"{\\i1}Привет,{\\i0}\\N{\\b1}как дела?{\\b0}",
       {"Привет, как дела?"},
       "{\\i1}Привет,{\\i0} {\\b1}как дела?{\\b0}"},
      {"Глава\\h1. Начало", {"Глава\u00A01.", "Начало"}, "Глава\\h1.\\NНачало"},
      {"Своя\u00A0и\\hнаша", {"Своя\u00A0и\\hнаша", "ещё"}, "Своя\u00A0и\\hнаша\\Nещё"},
  };
  for (const Case& c : cases) {
    const std::string file =
        File("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + c.text + "\n");
    std::vector<std::string> changed;
    for (const std::string& line : c.changed)
      changed.push_back(Cp1251(line));
    // The change ignores the lines it is given and returns the table's. It can hold `changed` by
    // reference because Read is done with it before returning.
    const Reading reading =
        Read(SubtitleFormat::kAss, file, 0, [&](const auto&) { return changed; });
    ASSERT_EQ(reading.cues.size(), 1u) << c.text;
    EXPECT_EQ(reading.cues[0].changed, File(c.rebuilt)) << c.text;
  }
}

// Refused are Dialogue lines with too few fields or a bad or empty time, and Format lines that
// lack Start or End or do not have Text last.
TEST(AssReaderTest, RefusesBrokenEventsNamingTheLine) {
  struct Case {
    std::string file;
    // Counted from 1, headers and blank lines included, so the last case names 4.
    long long line;
  } cases[] = {
      {"[Events]\n" + kFormat + "Dialogue: 0,0:00:01.00,0:00:02.00,Default\n", 3},
      {"[Events]\nDialogue: 0,0:00:01.00\n", 2},
      {"[Events]\n" + kFormat + "Dialogue: 0,0:00:0x.00,0:00:02.00,Default,,0,0,0,,Текст\n", 3},
      {"[Events]\n" + kFormat + "Dialogue: 0,0:00:01.00,,Default,,0,0,0,,Текст\n", 3},
      {"[Events]\nFormat: Layer, Start, End, Text, Style\n", 2},
      {"[Events]\nFormat: Layer, End, Style, Text\n", 2},
      {"[Script Info]\n\n[Events]\nFormat: Start, Text\n", 4},
  };
  for (const Case& c : cases)
    ExpectRefusedAt(SubtitleFormat::kAss, c.file, c.line);
}

TEST(AssTimeTest, ReadsCentisecondsAndWhatWritersMakeOfThem) {
  struct Case {
    const char* text;
    // Empty when the text is refused. One to three digits after the point are a decimal fraction:
    // .5 is 500 ms, .25 and .250 are both 250. 1:02:03.04 is 3600000 + 120000 + 3000 + 40.
    std::optional<long long> ms;
  } cases[] = {
      {"0:00:07.25", 7250},          {"1:02:03.04", 3723040},
      {"10:00:00.00", 36000000},     {"0:00:07.5", 7500},
      {"0:00:07.250", 7250},         {"0:0:7.25", 7250},
      {"0:00:07", std::nullopt},     {"0:00:07,25", std::nullopt},
      {"0:60:07.25", std::nullopt},  {"0:00:07.2500", std::nullopt},
      {" 0:00:07.25", std::nullopt}, {"", std::nullopt},
      {"a:00:07.25", std::nullopt},  {"0:00:07.2a", std::nullopt},
      {"0:00:7a.25", std::nullopt},  {"0:00:61.25", std::nullopt},
      {"0-00:07.25", std::nullopt},  {"9:59:59.99", 35999990},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseAssTime(c.text), c.ms) << c.text;
}

}  // namespace
}  // namespace kestro
