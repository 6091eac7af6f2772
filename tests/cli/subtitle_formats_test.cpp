// kestro-cli on SubRip, WebVTT and ASS files as people have them: UTF-8, CR LF or LF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/exit_status.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

// A SubRip file as a player takes it: a mark, CR LF, a position suffix, a cue whose line is
// too long for 42 symbols, a tag.
constexpr std::string_view kFilm =
    "\xEF\xBB\xBF"
    "1\r\n"
    "00:00:01,200 --> 00:00:04,100\r\n"
    "Мы приехали в город рано утром и сразу пошли гулять по набережной.\r\n"
    "\r\n"
    "2\r\n"
    "00:00:04,500 --> 00:00:06,000 X1:40 X2:600 Y1:20 Y2:50\r\n"
    "<i>Ну что ж, посмотрим.</i>\r\n"
    "\r\n"
    "3\r\n"
    "00:00:06,300 --> 00:00:09,000\r\n"
    "- Ты придёшь завтра?\r\n"
    "- Конечно, если не будет дождя и мне не придётся работать допоздна.\r\n";

// The lines of `text` that hold "-->".
std::vector<std::string> TimeLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // Cuts at LF only, so a CR stays in the line and comparing two results also compares their
    // line ends. A last line without LF ends at the text's size, and `start` then goes one past it
    // and ends the loop.
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find("-->") != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The length in characters of the longest line of UTF-8 `text` that holds no "-->".
std::size_t LongestTextLine(const std::string& text) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find("-->") == std::string::npos) {
      // Counts the bytes that begin a character: UTF-8 continuation bytes have 10 as their top
      // bits, so the two bytes of "Я" count once. The CR is left out because it is no part of the
      // visible line; tags are counted like other text.
      const auto length = static_cast<std::size_t>(std::count_if(
          line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80 && c != '\r'; }));
      longest = std::max(longest, length);
    }
    start = end + 1;
  }
  return longest;
}

TEST(SubtitleFormatsCliTest, SetLengthGivesAValidSubRipFileWithTheSameTimes) {
  TempFolder folder;
  WriteFile(folder / "film.srt", kFilm);
  const CliResult result = RunCli(
      {"set-length", "--set", "SubLineLength=42", "--set", "SubLineCount=2", folder / "film.srt"});
  ASSERT_EQ(result.status, kExitCompleted) << result.err;
  const std::string output = ReadFile(folder / "film.out");
  EXPECT_EQ(output.rfind("\xEF\xBB\xBF"
                         "1\r\n00:00:01,200 --> 00:00:04,100\r\n",
                         0),
            0u);
  // The whole line is compared, so the position suffix of the second cue has to survive along with
  // the times.
  EXPECT_EQ(TimeLines(output), TimeLines(std::string(kFilm)));
  EXPECT_NE(output.find("\r\n\r\n2\r\n00:00:04,500"), std::string::npos);
  EXPECT_NE(output.find("\r\n<i>Ну что ж, посмотрим.</i>\r\n\r\n3\r\n"), std::string::npos);
  // The two speakers stay on lines of their own. As the second one's words don't fit into 42
  // characters, this cue needs more than the two lines of SubLineCount; the length limit and the
  // speakers' lines come first.
  EXPECT_NE(output.find("- Ты придёшь завтра?\r\n- Конечно,"), std::string::npos);
  EXPECT_LE(LongestTextLine(output), 42u);
  EXPECT_EQ(output.find("\n\n"), std::string::npos);  // no line end lost its CR
}

TEST(SubtitleFormatsCliTest, FormatOptionOverridesTheExtension) {
  TempFolder folder;
  // SubRip content under a .txt name: without --format the extension would make it plain text.
  WriteFile(folder / "film.txt", kFilm);
  const CliResult result = RunCli(
      {"--format", "srt", "--set", "SubtitleFullLength=0", "to-one-line", folder / "film.txt"});
  ASSERT_EQ(result.status, kExitCompleted) << result.err;
  // Joining lines must leave the time lines alone, and the two speakers' lines are not joined into
  // one either.
  EXPECT_EQ(TimeLines(ReadFile(folder / "film.out")), TimeLines(std::string(kFilm)));
  EXPECT_NE(ReadFile(folder / "film.out").find("- Ты придёшь завтра?\r\n- Конечно,"),
            std::string::npos);

  const CliResult unknown = RunCli({"--format", "sub", "to-one-line", folder / "film.txt"});
  EXPECT_EQ(unknown.status, kExitUsageError);
  EXPECT_NE(unknown.err.find("unknown format 'sub' (txt, srt, vtt or ass)"), std::string::npos)
      << unknown.err;
}

TEST(SubtitleFormatsCliTest, AFileNotOfItsFormatFailsInOneLineNamingTheLine) {
  TempFolder folder;
  WriteFile(folder / "film.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nПривет\n\nчто-то\nещё\n");
  const CliResult result = RunCli({"fix-delimiters", folder / "film.vtt"});
  EXPECT_EQ(result.status, kExitFileError);
  EXPECT_NE(result.err.find(folder / "film.vtt"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("line 7"), std::string::npos) << result.err;
  // Exactly one line end, so the failure is told once. The folder check after it shows that
  // neither an output nor a log was left.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.vtt"});
}

TEST(SubtitleFormatsCliTest, DirectoryRunTakesSubRipFiles) {
  TempFolder folder;
  WriteFile(folder / "a.srt", "1\n00:00:01,000 --> 00:00:03,000\nДа ,конечно\n");
  WriteFile(folder / "b.srt", "1\n00:00:01,000 --> 00:00:03,000\nНет ,спасибо\n");
  WriteFile(folder / "c.txt", "Да ,конечно\r\n");
  // The name is a pattern and c.txt does not match it, although its text has the same mistake, so
  // a c.out would mean that the pattern was ignored.
  const CliResult result = RunCli({"fix-delimiters", "--dir", folder / "*.srt"});
  EXPECT_EQ(result.status, kExitCompleted) << result.err;
  // The input has bare LF line ends and the output keeps them; only the space moves to the other
  // side of the comma.
  EXPECT_EQ(ReadFile(folder / "a.out"), "1\n00:00:01,000 --> 00:00:03,000\nДа, конечно\n");
  EXPECT_EQ(ReadFile(folder / "b.out"), "1\n00:00:01,000 --> 00:00:03,000\nНет, спасибо\n");
  EXPECT_FALSE(Exists(folder / "c.out"));
}

}  // namespace
}  // namespace kestro::cli
