#include "operations/line_feed.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_file.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using namespace test_support;  // the test support

// Keeps every line it gets; runs passed whole are split into their lines, so a feed with a
// passing set must give the same list as one without.
class Lines final : public LineHandler {
 public:
  explicit Lines(const BytePairFinder* passing = nullptr) : passing_(passing) {}

  [[nodiscard]] const BytePairFinder* passing() const override { return passing_; }
  void Line(std::string_view line) override { got.emplace_back(line); }
  void PassOver(std::string_view lines) override {
    EXPECT_EQ(lines.substr(lines.size() - 2), "\r\n");
    ++runs;
    for (std::size_t end = lines.find("\r\n"); end != std::string_view::npos;
         end = lines.find("\r\n")) {
      got.emplace_back(lines.substr(0, end));
      lines.remove_prefix(end + 2);
    }
  }

  std::vector<std::string> got;
  int runs = 0;

 private:
  const BytePairFinder* passing_;
};

using List = std::vector<std::string>;

struct Case {
  std::string stream;
  List lines;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"", {""}},
      {"\r\n", {""}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\nb\r\n\nc", {"a\nb", "\nc"}},  // an LF alone is a byte of its line
      {"a\r\n\r\n", {"a", ""}},
      {"one, two\r\nthree\r\n\r\nfour,five\r\nsix\r\n",
       {"one, two", "three", "", "four,five", "six"}},
  };
  return cases;
}

TEST(LineFeedTest, PiecesOfAnySizeGiveTheSameLines) {
  BytePairSet commas;
  commas.Add(',', 'f');
  commas.AddLoneCarriageReturns();
  const BytePairFinder passing(commas);
  for (const Case& c : Cases()) {
    for (const BytePairFinder* finder : {static_cast<const BytePairFinder*>(nullptr), &passing}) {
      // Whole, cut once at every place, and byte by byte.
      for (std::size_t cut = 0; cut <= c.stream.size() + 1; ++cut) {
        Lines lines(finder);
        LineFeed feed(lines, c.stream.size());
        if (cut <= c.stream.size()) {
          feed.Write(std::string_view(c.stream).substr(0, cut));
          feed.Write(std::string_view(c.stream).substr(cut));
        } else {
          for (const char byte : c.stream)
            feed.Write(std::string_view(&byte, 1));
        }
        feed.Finish();
        EXPECT_EQ(lines.got, c.lines) << testing::PrintToString(c.stream) << " cut " << cut;
      }
    }
  }
}

TEST(LineFeedTest, WholeLinesWithoutAPairPassInRuns) {
  BytePairSet commas;
  commas.Add(',', 'f');
  commas.AddLoneCarriageReturns();
  const BytePairFinder passing(commas);
  Lines lines(&passing);
  LineFeed feed(lines);
  feed.Write("one\r\ntwo\r\nfour,five\r\nsix\r\nseven\rx\r\n");
  feed.Finish();
  EXPECT_EQ(lines.got, (List{"one", "two", "four,five", "six", "seven", "x"}));
  EXPECT_EQ(lines.runs, 3);  // "one" and "two", "six", "x"; the lone CR goes line by line
}

TEST(LineFeedTest, WrittenLinesAreLinesAsTheirBytesWouldBe) {
  Lines lines;
  LineFeed feed(lines);
  feed.WriteLine("a");
  feed.Write("b");  // a line built in parts
  feed.WriteLine("c");
  feed.WriteLine("d\re");  // a CR inside still ends a line
  feed.Write("f\r");
  feed.WriteLine("\ng");  // the LF belongs to the CR before it
  feed.WriteLine("h");
  feed.Finish();
  feed.WriteLine("after the end");
  EXPECT_EQ(lines.got, (List{"a", "bc", "d", "e", "f", "g", "h"}));
}

// Lines handed over whole give what their bytes would, also after a line begun in parts and
// after a CR whose LF may come next.
TEST(LineFeedTest, LinesWrittenTogetherAreLinesAsTheirBytesWouldBe) {
  Lines lines;
  LineFeed feed(lines);
  const std::string_view first[] = {"a", "", "b"};
  feed.WriteLines(first);
  feed.Write("c");
  const std::string_view second[] = {"d", "e"};
  feed.WriteLines(second);
  feed.Write("f\r");
  const std::string_view third[] = {"\ng", "h"};
  feed.WriteLines(third);
  feed.Finish();
  feed.WriteLines(first);
  EXPECT_EQ(lines.got, (List{"a", "", "b", "cd", "e", "f", "g", "h"}));
}

TEST(LineFeedTest, NothingWrittenIsOneEmptyLineAndFinishIsOnce) {
  Lines lines;
  LineFeed feed(lines);
  feed.Finish();
  feed.Finish();
  feed.WriteLine("late");
  EXPECT_EQ(lines.got, (List{""}));
}

// The lines of a file as the operations get them.
std::vector<std::string> ReadAllLines(const std::string& path) {
  TextFileReader reader(path);
  Lines lines;
  LineFeed feed(lines, reader.FileSize());
  for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk())
    feed.Write(chunk);
  feed.Finish();
  return lines.got;
}

TEST(FileLinesTest, SplitsByTheLineRules) {
  struct FileCase {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},  // an empty file reads as one empty line
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},        // a lone CR ends a line too
      {"a\nb\nc\n", {"a\nb\nc\n"}},  // LF-only files are one line
      {"a\n\r\nb", {"a\n", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\nb", {"a", "\nb"}},  // only the LF right after the CR is taken
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\x1A"
       "b\r\nc",
       {"a"}},  // 0x1A ends the input
      {"\x1A"
       "abc",
       {""}},
      {"\x1A\x1A", {""}},
      {"a\r\x1A\nb", {"a"}},
      {"\0\0\0"s, {"\0\0\0"s}},
      {"\xFF\r\n\x98", {"\xFF", "\x98"}},
  };
  TempFolder folder;
  for (const FileCase& c : cases) {
    const std::string path = folder / "in.txt";
    WriteFile(path, c.bytes);
    EXPECT_EQ(ReadAllLines(path), c.lines) << "input bytes: " << c.bytes;
  }
}

// CR and LF that straddle the reader's buffer, and a line longer than the buffer.
TEST(FileLinesTest, LineEndsAcrossBufferBoundaries) {
  TempFolder folder;
  const std::size_t buffer = std::size_t{1} << 20;  // a multiple of the reader's loads
  for (const std::size_t crAt : {buffer - 2, buffer - 1, buffer, buffer + 1}) {
    std::string bytes(crAt, 'a');
    bytes += "\r\nb\r\n";
    WriteFile(folder / "in.txt", bytes);
    const auto lines = ReadAllLines(folder / "in.txt");
    ASSERT_EQ(lines.size(), 2u) << crAt;
    EXPECT_EQ(lines[0].size(), crAt);
    EXPECT_EQ(lines[1], "b");
  }
  std::string huge(3 * buffer + 17, 'w');
  huge[buffer + 5] = '\n';
  WriteFile(folder / "in.txt", huge);
  EXPECT_EQ(ReadAllLines(folder / "in.txt"), std::vector<std::string>{huge});
}

}  // namespace
}  // namespace kestro
