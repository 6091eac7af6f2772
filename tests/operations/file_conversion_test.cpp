#include "operations/file_conversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoding/utf8.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using namespace test_support;  // the test support

class FileConversionTest : public ::testing::Test {
 protected:
  // The output of converting `bytes`, "<none>" when no output was left.
  std::string Convert(std::string_view bytes, ConversionType code) {
    TempFolder own;
    WriteFile(own / "in.txt", bytes);
    outcome = ConvertFileCodePage(own / "in.txt", own / "in.out", code, host);
    EXPECT_EQ(ReadFile(own / "in.txt"), bytes);  // the input never changes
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
