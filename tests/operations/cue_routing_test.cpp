// What the last step of a run gives back for a cue: matched against the lines that went in,
// and taken apart into lines at its CR LFs, however the step wrote them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "operations/cue_routing.hpp"

namespace kestro {
namespace {

// The lines of `bytes` as the capture must give them: split at each CR LF, lines of spaces
// left out.
std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_not_of(' ') != std::string_view::npos) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// One write of a step: a whole line (WriteLine) or bytes as they come (Write).
struct Written {
  bool wholeLine;
  std::string bytes;
};

void ExpectCaptured(std::string_view given, const std::vector<Written>& writes) {
  CueCapture capture;
  capture.Expect(given);
  std::string all;
  for (const Written& w : writes) {
    if (w.wholeLine) {
      capture.WriteLine(w.bytes);
      all += w.bytes + "\r\n";
    } else {
      capture.Write(w.bytes);
      all += w.bytes;
    }
  }
  EXPECT_EQ(capture.Unchanged(), all == given);
  const std::vector<std::string_view>& got = capture.Lines();
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), LinesOf(all));
}

TEST(CueCaptureTest, GivesTheLinesWrittenWhateverTheyHold) {
  const std::string given = "Привет, как дела?\r\nХорошо.\r\n\r\n";
  const struct {
    const char* name;
    std::vector<Written> writes;
  } cases[] = {
      {"unchanged, line by line", {{true, "Привет, как дела?"}, {true, "Хорошо."}, {true, ""}}},
      {"unchanged, in one run", {{false, given}}},
      {"the first line cut",
       {{true, "Привет,"}, {true, "как дела?"}, {true, "Хорошо."}, {true, ""}}},
      {"the last line changed", {{true, "Привет, как дела?"}, {true, "Хорошо!"}, {true, ""}}},
      {"a line that holds a CR LF", {{true, "Привет,"}, {true, "как\r\nдела?"}, {true, ""}}},
      {"a line that holds a lone CR and LF", {{true, "При"}, {true, "вет\r"}, {true, "\nда"}}},
      {"a line begun in bytes", {{true, "Ну"}, {false, "и "}, {true, "ну."}, {true, ""}}},
      {"bytes after lines", {{true, "Ну"}, {true, "и"}, {false, "ну.\r\n  \r\n"}}},
      {"differing within bytes", {{false, "Привет, как"}, {true, " же так?"}, {true, "Да."}}},
      {"spaces only", {{true, "Ну"}, {true, "   "}, {true, "и ну"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectCaptured(given, c.writes);
  }
}

TEST(CueCaptureTest, GivesTheLinesOfAnyMixOfWrites) {
  std::mt19937 random(1251);
  const std::string bytes = "ab \r\n";
  const std::string given = "ab\r\nb a\r\n\r\n";
  for (int round = 0; round < 3000; ++round) {
    // Now and then the lines given first, so that the writes differ only later.
    std::vector<Written> writes;
    if (random() % 2 == 0) writes.push_back({true, "ab"});
    if (random() % 3 == 0) writes.push_back({random() % 2 == 0, "b a"});
    const int count = static_cast<int>(random() % 6);
    for (int w = 0; w < count; ++w) {
      Written& written = writes.emplace_back();
      written.wholeLine = random() % 3 != 0;
      const int size = static_cast<int>(random() % 5);
      for (int i = 0; i < size; ++i)
        written.bytes += bytes[random() % bytes.size()];
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectCaptured(given, writes);
  }
}

}  // namespace
}  // namespace kestro
