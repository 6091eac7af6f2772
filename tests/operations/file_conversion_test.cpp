#include "operations/file_conversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoding/utf8.hpp"
#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using namespace test_support;  // the test support

class FileConversionTest : public ::testing::Test {
 protected:
  // The output of converting `bytes`, "<none>" when no output was left; what it warned of
  // the input goes to `warned`.
  std::string Convert(std::string_view bytes, ConversionType code,
                      PageConversion pages = PageConversion::kLettersOnly) {
    TempFolder own;
    WriteFile(own / "in.txt", bytes);
    host.warnings.clear();
    outcome = ConvertFileCodePage(own / "in.txt", own / "in.out", code, host, pages);
    EXPECT_EQ(ReadFile(own / "in.txt"), bytes);  // the input never changes
    warned.clear();
    const std::string about = own / "in.txt" + ": ";
    for (const std::string& warning : host.warnings) {
      EXPECT_EQ(warning.rfind(about, 0), 0u) << warning;
      warned.push_back(warning.substr(about.size()));
    }
    return ReadOrNone(own / "in.out");
  }

  std::string Unix(std::string_view bytes, std::string_view name = "in.txt") {
    TempFolder own;
    WriteFile(own / name, bytes);
    outcome = RunUnixToDos(own / name, own / "in.out", host);
    return ReadOrNone(own / "in.out");
  }

  std::string Html(std::string_view bytes, std::string_view name = "page.html") {
    TempFolder own;
    WriteFile(own / name, bytes);
    outcome = HtmlSpaceFix(own / name, own / "page.out", true, host);
    return ReadOrNone(own / "page.out");
  }

  RecordingHost host;
  OperationOutcome outcome{};
  Events warned;
};

TEST_F(FileConversionTest, Utf8GetsTheByteOrderMarkOnTheFirstLineOnly) {
  EXPECT_EQ(Convert("", kWin1251ToUtf8), "\xEF\xBB\xBF\r\n");
  EXPECT_EQ(Convert("\xC0\r\n\xC1", kWin1251ToUtf8), "\xEF\xBB\xBF\xD0\x90\r\n\xD0\x91\r\n");
  EXPECT_EQ(Convert("\xEF\xBB\xBF\xD0\x90\r\n", kUtf8ToWin1251), "\xC0\r\n");  // the mark drops
}

TEST_F(FileConversionTest, LineRulesHoldForEveryConversion) {
  // LF-only text stays one line with its LFs; a lone CR becomes CR LF; a last line without
  // a line end gets one; 0x1A ends the input.
  EXPECT_EQ(Convert("a\nb\n", 19), "a\nb\n\r\n");
  EXPECT_EQ(Convert("a\rb", 19), "a\r\nb\r\n");
  EXPECT_EQ(Convert("\xC0\x1A\xC1", 19), "\xE1\r\n");
  EXPECT_EQ(Convert("\x1A", 0), "\r\n");
  EXPECT_EQ(Convert("a\0b"s, 4), "a\0b\r\n"s);
}

// The line-by-line result the block conversion must equal: lines split at CR (with an LF
// right after it), each converted and ended with CR LF.
std::string LineByLine(std::string_view bytes, ConversionType code) {
  std::string result = code == kWin1251ToUtf8 ? "\xEF\xBB\xBF" : "";
  std::size_t start = 0;
  do {
    const std::size_t cr = std::min(bytes.find('\r', start), bytes.size());
    const std::string_view line = bytes.substr(start, cr - start);
    result += code == kWin1251ToUtf8   ? Win1251TextToUtf8(line)
              : code == kUtf8ToWin1251 ? Utf8TextToWin1251(line)
                                       : ConvertCyrillicText(line, code);
    result += "\r\n";
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  } while (start < bytes.size());
  return result;
}

// Sequences, CR LF pairs and lone CRs land on every side of the reader's block edges, and
// bytes that a conversion drops stand next to line ends.
TEST_F(FileConversionTest, BlocksGiveTheLineByLineResult) {
  const std::string pieces[] = {
      "\xD0\x96", "\xE2\x80\x93", "\xF0\x9F\x98\x80", "\r\n", "\r", "\n", "a", "\xD0", "\xC0",
      "\xFF",     "\x98"};
  std::string text;
  std::uint32_t state = 7;
  while (text.size() < (std::size_t{3} << 20)) {
    state = state * 1103515245u + 12345u;
    text += pieces[(state >> 16) % 11];
  }
  for (const ConversionType code : {kUtf8ToWin1251, kWin1251ToUtf8, 19, 0}) {
    const std::string blocks = Convert(text, code);
    const std::string lines = LineByLine(text, code);
    const auto [at, _] = std::mismatch(blocks.begin(), blocks.end(), lines.begin(), lines.end());
    EXPECT_TRUE(blocks == lines) << "code " << code << " differs at " << (at - blocks.begin())
                                 << " of " << blocks.size() << "/" << lines.size();
  }
}

// The conversions of all characters carry Ё, dashes and the like wherever the target has
// them; the letters-only ones (the window's default) let those bytes through unchanged.
TEST_F(FileConversionTest, AllCharactersOrLettersOnly) {
  const std::string koi8 = "\xF7\xD3\xA3\r\n";  // Всё
  EXPECT_EQ(Convert(koi8, 12, PageConversion::kAllCharacters), Cp1251("Всё\r\n"));
  EXPECT_EQ(Convert(koi8, 12), Cp1251("ВсЈ\r\n"));
  EXPECT_TRUE(warned.empty());
  const std::string win = Cp1251("«Ёлка» — №1, ёж\r\n");
  EXPECT_EQ(Convert(win, 17, PageConversion::kAllCharacters),
            "\xF0\xAB\xAA\xA0  \xFC"
            "1, \xF1\xA6\r\n");
  EXPECT_EQ(warned.size(), 1u);  // «, » and — have no form in cp866
  EXPECT_EQ(Convert(win, 20, PageConversion::kAllCharacters),
            "\xC7\xDD\xEB\xEA\xE0\xC8 \xD1 \xDC"
            "1, \xDE\xE6\r\n");
  EXPECT_TRUE(warned.empty());
  // The UTF-8 conversions are the same either way.
  EXPECT_EQ(Convert(win, kWin1251ToUtf8, PageConversion::kAllCharacters),
            "\xEF\xBB\xBF" + Win1251TextToUtf8(win));
}

// One warning for all the characters a conversion left out: how many, and where the first
// stood, in lines and characters as an editor shows them.
TEST_F(FileConversionTest, LossesAreCountedAndTheFirstPlaced) {
  std::string longUtf8;
  for (int i = 0; i < 20000; ++i)
    longUtf8 += "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0\r\n";  // Строка
  struct Case {
    std::string input;
    ConversionType code;
    std::string output;
    std::string warning;
  } cases[] = {
      {"Где ты был?\r\n— Дома́, у ба́бушки.\r\n\r\nА там 🙂 "
       "тепло.\r\n",
       kUtf8ToWin1251, Cp1251("Где ты был?\r\n— Дома, у бабушки.\r\n\r\nА там  тепло.\r\n"),
       "3 characters have no form in Windows-1251 and were left out; the first at line 2, "
       "column 7 (U+0301)"},
      // The mark opens the text and goes, but is no loss and takes no column.
      {"\xEF\xBB\xBF🙂 Да\n", kUtf8ToWin1251, Cp1251(" Да\n\r\n"),
       "1 character has no form in Windows-1251 and was left out; the first at line 1, "
       "column 1 (U+1F642)"},
      {longUtf8 + "Вот и\xCC\x81 всё\r\n", kUtf8ToWin1251,
       Utf8TextToWin1251(longUtf8) + Cp1251("Вот и всё\r\n"),
       "1 character has no form in Windows-1251 and was left out; the first at line 20001, "
       "column 6 (U+0301)"},
      {Cp1251("Ёлка\r\n— Да\r\n"), 19, "\xB3\xCC\xCB\xC1\r\n \xE4\xC1\r\n",
       "1 character has no form in KOI8-R and was left out; the first at line 2, column 1 "
       "(U+2014)"},
      // KOI8-R and cp866 both ways: ≈ has no form in cp866, № none in KOI8-R.
      {"\xF4\xC5\xCD\xD0\xC5\xD2\xC1\xD4\xD5\xD2\xC1 \x97 20\x9C\r\n", 9,
       "\x92\xA5\xAC\xAF\xA5\xE0\xA0\xE2\xE3\xE0\xA0  20\xF8\r\n",
       "1 character has no form in CP866 and was left out; the first at line 1, column 13 "
       "(U+2248)"},
      {"\x83\xAB\xA0\xA2\xA0 \xFC"
       "3. \xF0\xAB\xAA\xA0\r\n",
       2, "\xE7\xCC\xC1\xD7\xC1 3. \xB3\xCC\xCB\xC1\r\n",
       "1 character has no form in KOI8-R and was left out; the first at line 1, column 7 "
       "(U+2116)"},
      {"a\x98\r\n\x98", kWin1251ToUtf8,
       "\xEF\xBB\xBF"
       "a\r\n\r\n",
       "2 characters have no form in UTF-8 and were left out; the first at line 1, column 2 "
       "(byte 0x98)"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Convert(c.input, c.code, PageConversion::kAllCharacters) == c.output) << c.warning;
    EXPECT_EQ(warned, Events{c.warning});
  }
  // The letters-only conversions leave nothing out.
  Convert(cases[3].input, 19);
  EXPECT_TRUE(warned.empty());
}

// An input plainly in another encoding than the one it is converted from is told; the
// conversion runs all the same.
TEST_F(FileConversionTest, InputPlainlyInAnotherEncodingIsTold) {
  struct Case {
    std::string input;
    ConversionType code;
    Events warned;
  } cases[] = {
      {"Всё хорошо\r\n", 12, {"looks like UTF-8, not KOI8-R"}},
      {"\xEF\xBB\xBFВсё\r\n", kWin1251ToUtf8, {"looks like UTF-8 with BOM, not Windows-1251"}},
      {"\xFF\xFE\x12\x04"s, 12, {"looks like UTF-16 LE with BOM, not KOI8-R"}},
      {Cp1251("Всё хорошо\r\n"),
       kUtf8ToWin1251,
       {"9 characters have no form in Windows-1251 and were left out; the first at line 1, "
        "column 1 (U+00C2)",
        "looks like Windows-1251, not UTF-8"}},
      // Weak evidence says nothing: KOI8-R text, plain ASCII, UTF-8 read as UTF-8.
      {"\xF7\xD3\xA3 \xC8\xCF\xD2\xCF\xDB\xCF\r\n", 12, {}},
      {"Hello\r\n", kUtf8ToWin1251, {}},
      {"Всё хорошо\r\n", kUtf8ToWin1251, {}},
  };
  for (const Case& c : cases) {
    Convert(c.input, c.code);
    EXPECT_EQ(outcome, OperationOutcome::kCompleted);
    EXPECT_EQ(warned, c.warned) << c.input;
  }
}

TEST_F(FileConversionTest, GuardsOfTheCodePageConversion) {
  TempFolder own;
  WriteFile(own / "in.txt", "x");
  WriteFile(own / "in.out", "old");
  EXPECT_EQ(ConvertFileCodePage(own / "in.txt", own / "in.out", 19, host),
            OperationOutcome::kStoppedAtGuard);
  EXPECT_EQ(host.Messages(), Events{"Output File Exist!!!"});
  EXPECT_EQ(ReadFile(own / "in.out"), "old");
  EXPECT_EQ(ConvertFileCodePage(own / "missing.txt", own / "new.out", 19, host),
            OperationOutcome::kStoppedAtGuard);
  EXPECT_FALSE(Exists(own / "new.out"));
  EXPECT_EQ(ConvertFileCodePage(own / "in.txt", "", 19, host), OperationOutcome::kStoppedAtGuard);
  // Any existing file converts, whatever its extension.
  WriteFile(own / "in.srt", "\xC0");
  EXPECT_EQ(ConvertFileCodePage(own / "in.srt", own / "srt.out", 19, host),
            OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(own / "srt.out"), "\xE1\r\n");
}

TEST_F(FileConversionTest, UnixToDosAcceptsOnlyUnixFiles) {
  EXPECT_EQ(Unix("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(Unix("a\n\rb\n\r"), "a\r\nb\r\n");  // LF CR line ends: the CRs drop
  EXPECT_EQ(Unix("\n\n"), "\r\n\r\n");
  EXPECT_TRUE(host.Messages().empty());
  for (const char* refused : {"a\r\nb\r\n", "a\nb", "", "\ra\n", "a\nb\rc\n", "\x1A"}) {
    RecordingHost quiet;
    std::swap(host, quiet);
    EXPECT_EQ(Unix(refused), "<none>") << refused;
    EXPECT_EQ(host.Messages(), Events{"This is No Unix-formatted file!"}) << refused;
  }
}

TEST_F(FileConversionTest, UnixToDosAcrossChunksAndExtensions) {
  std::string big;
  std::string expected;
  for (int i = 0; i < 300000; ++i) {
    big += "line " + std::to_string(i) + "\n";
    expected += "line " + std::to_string(i) + "\r\n";
  }
  EXPECT_TRUE(Unix(big) == expected);
  EXPECT_EQ(Unix("a\n", "IN.TXT"), "a\r\n");
  host = RecordingHost();
  EXPECT_EQ(Unix("a\n", "page.htm"), "<none>");
  EXPECT_EQ(outcome, OperationOutcome::kRejectedExtension);
  EXPECT_EQ(host.Messages(), Events{"Not Support File extension: htm"});
}

TEST_F(FileConversionTest, HtmlSpaceFix) {
  EXPECT_EQ(Html("<p>text\r\n<br>\r\nword \r\n\r\n"), "<p>text \r\n<br>\r\nword  \r\n\r\n");
  EXPECT_EQ(Html("<p>\r\n</p>\r\n"), "<none>");
  EXPECT_EQ(host.Messages(), Events{"HTML-file NOT edited!"});
  host = RecordingHost();
  EXPECT_EQ(Html(""), "<none>");  // an empty input: nothing to edit
  EXPECT_EQ(Html("a", "PAGE.HTM"), "a \r\n");
  host = RecordingHost();
  EXPECT_EQ(Html("a", "page.txt"), "<none>");
  EXPECT_EQ(host.Messages(), Events{"Not Support File extension: txt"});
}

}  // namespace
}  // namespace kestro
