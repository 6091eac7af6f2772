// Reading a text with one of the subtitle readers and keeping all it hands over, for the
// tests of src/formats.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "support/cp1251.hpp"

namespace kestro::test_support {

// The Windows-1251 bytes of a UTF-8 text whose "\n" become `end`: the same file with each
// kind of line end.
inline std::string File(std::string_view utf8, std::string_view end = "\n") {
  const std::string bytes = Cp1251(utf8);
  std::string file;
  for (const char c : bytes) {
    if (c == '\n') {
      file.append(end);
    } else {
      file += c;
    }
  }
  return file;
}

struct ReadCue {
  long long position = 0;
  std::string label;
  std::optional<long long> number;
  long long startMs = 0;
  long long endMs = 0;
  std::string raw;
  std::vector<std::string> lines;
  std::string rebuilt;  // RebuildCue of `lines` as the reader gave them
  std::string changed;  // RebuildCue of what the change made of `lines`
  std::string crLfBlock;
};

struct Reading {
  std::string written;    // the verbatim bytes, each cue's raw in its place
  std::string rewritten;  // the same with each cue's `changed` in place of its raw
  std::vector<ReadCue> cues;
  long long errorLine = 0;  // of the FormatError, 0 when none came
  std::string error;
};

// What an operation makes of a cue's lines.
using LineChange = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

class RecordingSink final : public CueSink {
 public:
  RecordingSink(Reading& reading, LineChange change)
      : reading_(reading), change_(std::move(change)) {}

  void set_reader(const SubtitleReader* reader) { reader_ = reader; }

  void Verbatim(std::string_view bytes) override {
    reading_.written.append(bytes);
    reading_.rewritten.append(bytes);
  }

  void CueText(const Cue& cue) override {
    ReadCue& read = reading_.cues.emplace_back();
    read.position = cue.position;
    read.label = cue.label;
    read.number = cue.number;
    read.startMs = cue.startMs;
    read.endMs = cue.endMs;
    read.raw = cue.raw;
    read.lines.assign(cue.lines.begin(), cue.lines.end());
    read.crLfBlock = cue.crLfBlock;
    if (!cue.crLfBlock.empty()) {
      // The group of the lines, where the cue's text lies in the file.
      std::string group;
      for (const std::string& line : read.lines)
        group += line + "\r\n";
      EXPECT_EQ(cue.crLfBlock, group + "\r\n");
      EXPECT_EQ(cue.crLfBlock.data(), cue.raw.data());
    }
    read.rebuilt = Rebuild(read.lines);
    read.changed = change_ ? Rebuild(change_(read.lines)) : read.rebuilt;
    reading_.written.append(cue.raw);
    reading_.rewritten.append(read.changed);
  }

 private:
  std::string Rebuild(const std::vector<std::string>& lines) const {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    std::string out;
    reader_->RebuildCue(views, out);
    return out;
  }

  Reading& reading_;
  LineChange change_;
  const SubtitleReader* reader_ = nullptr;
};

using ReaderMaker = std::function<std::unique_ptr<SubtitleReader>(CueSink&)>;

// Reads `text` with the reader `make` gives, written in pieces of `pieceSize` bytes (0: in
// one piece).
inline Reading ReadWith(const ReaderMaker& make, std::string_view text, std::size_t pieceSize = 0,
                        LineChange change = {}) {
  Reading reading;
  RecordingSink sink(reading, std::move(change));
  const std::unique_ptr<SubtitleReader> reader = make(sink);
  sink.set_reader(reader.get());
  try {
    if (pieceSize == 0) {
      reader->Write(text);
    } else {
      for (std::size_t at = 0; at < text.size(); at += pieceSize)
        reader->Write(text.substr(at, pieceSize));
    }
    reader->Finish();
  } catch (const FormatError& error) {
    reading.errorLine = error.lineNumber();
    reading.error = error.what();
  }
  return reading;
}

// Reads `text` as `format`, written in pieces of `pieceSize` bytes (0: in one piece).
inline Reading Read(SubtitleFormat format, std::string_view text, std::size_t pieceSize = 0,
                    LineChange change = {}) {
  return ReadWith([format](CueSink& sink) { return MakeSubtitleReader(format, sink); }, text,
                  pieceSize, std::move(change));
}

// Every kind of line end, and the piece sizes a text is written in (0: in one piece).
inline constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r"};
inline constexpr std::size_t kPieceSizes[] = {0, 1, 2, 3, 7};

// Checks that `utf8`, with each kind of line end and in pieces of each size, is refused as
// `format` with an error that names line `line`.
inline void ExpectRefusedAt(SubtitleFormat format, std::string_view utf8, long long line) {
  for (const std::string_view end : kEnds) {
    for (const std::size_t pieceSize : kPieceSizes) {
      const Reading reading = Read(format, File(utf8, end), pieceSize);
      EXPECT_EQ(reading.errorLine, line) << utf8;
      EXPECT_TRUE(reading.error.starts_with("line " + std::to_string(line) + ": "))
          << reading.error;
    }
  }
}

// What a cue is expected to be, its text in UTF-8.
struct ExpectedCue {
  std::string label;
  long long startMs = 0;
  long long endMs = 0;
  std::string raw;                 // its "\n" are the file's line ends
  std::vector<std::string> lines;  // as an operation gets them
  std::optional<long long> number = std::nullopt;
  // RebuildCue of the lines unchanged, when it is not the raw text (a line was left out).
  std::optional<std::string> rebuilt = std::nullopt;
};

// Checks a reading of `file` against `expected`; `end`: what the "\n" of the raw texts
// stand for.
inline void ExpectCues(const Reading& reading, std::string_view file,
                       const std::vector<ExpectedCue>& expected, std::string_view end) {
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.written, file) << "the text does not come back";
  ASSERT_EQ(reading.cues.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ReadCue& cue = reading.cues[i];
    const ExpectedCue& want = expected[i];
    SCOPED_TRACE("cue " + std::to_string(i + 1));
    EXPECT_EQ(cue.position, static_cast<long long>(i + 1));
    EXPECT_EQ(cue.label, Cp1251(want.label));
    EXPECT_EQ(cue.number, want.number);
    EXPECT_EQ(cue.startMs, want.startMs);
    EXPECT_EQ(cue.endMs, want.endMs);
    EXPECT_EQ(cue.raw, File(want.raw, end));
    std::vector<std::string> lines;
    for (const std::string& line : want.lines)
      lines.push_back(Cp1251(line));
    EXPECT_EQ(cue.lines, lines);
    EXPECT_EQ(cue.rebuilt, want.rebuilt ? File(*want.rebuilt, end) : cue.raw);
  }
}

// A file of a reader's table of cases and the cues it holds.
struct FileCase {
  const char* name;
  std::string file;  // UTF-8, a "\n" for each line end
  std::vector<ExpectedCue> cues;
};

// Reads every case as `format`, with every kind of line end, written in pieces of every
// size (a piece may end between the CR and the LF of a line end), and checks its cues.
inline void ExpectReadsAsWritten(SubtitleFormat format, const std::vector<FileCase>& cases) {
  for (const FileCase& c : cases) {
    for (const std::string_view end : kEnds) {
      const std::string file = File(c.file, end);
      for (const std::size_t pieceSize : kPieceSizes) {
        SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize) +
                     ", line end " +
                     (end == "\n"   ? "LF"
                      : end == "\r" ? "CR"
                                    : "CR LF"));
        ExpectCues(Read(format, file, pieceSize), file, c.cues, end);
      }
    }
  }
}

}  // namespace kestro::test_support
