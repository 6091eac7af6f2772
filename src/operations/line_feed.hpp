// The lines of a byte stream, with the program's line rules, for whoever handles them.
//
// A line ends at CR, and an LF right after that CR belongs to the same line end; any other
// LF is an ordinary byte. A stream without a line holds one empty line; a last line without
// a line end is a line all the same. (A file's text ends at its first 0x1A: the reader of
// the file stops there.)
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/large_memory.hpp"
#include "text/byte_pairs.hpp"

namespace kestro {

inline constexpr std::string_view kLineEnd = "\r\n";

// Where bytes go: a file, or the lines of the next step.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Writes `line` followed by CR LF.
  virtual void WriteLine(std::string_view line) {
    Write(line);
    Write(kLineEnd);
  }
};

// What takes the lines of a stream, in their order.
class LineHandler {
 public:
  virtual ~LineHandler() = default;
  // The lines that may pass in whole runs (see PassOver): those whole lines ending in CR LF
  // that hold no pair of the finder's set, which must hold the lone CRs
  // (BytePairSet::AddLoneCarriageReturns). Null when every line goes to Line().
  [[nodiscard]] virtual const BytePairFinder* passing() const { return nullptr; }
  // One line without its line end; the view is valid for the call.
  virtual void Line(std::string_view line) = 0;
  // A run of whole lines that `passing()` lets by, raw, each ending in CR LF.
  virtual void PassOver(std::string_view lines) { static_cast<void>(lines); }
};

// Splits the bytes written to it, in pieces of any size, into the lines of a handler.
// Lines that lie whole in one piece reach the handler without a copy; a line spread over
// pieces is gathered first, so memory stays bounded by the longest line.
class LineFeed final : public ByteSink {
 public:
  // `sizeHint`: how many bytes the stream will hold at most, 0 when unknown; it spares a
  // long line the copies of repeated growth.
  explicit LineFeed(LineHandler& handler, std::size_t sizeHint = 0);

  void Write(std::string_view bytes) override;
  void WriteLine(std::string_view line) override;
  // Writes each of `lines`, none of which holds a CR, followed by CR LF: the lines reach the
  // handler as they stand, without a search for their ends.
  void WriteLines(std::span<const std::string_view> lines);
  // Whether the handler takes runs of lines whole (see LineHandler::passing()).
  [[nodiscard]] bool PassesRuns() const noexcept { return passing_ != nullptr; }
  // The end of the stream: hands over its last line, or the one empty line of a stream
  // without lines. Nothing written after it counts.
  void Finish();

 private:
  // Hands over the lines of `bytes`, which starts a line.
  void FeedLines(std::string_view bytes);
  // Passes over the LF of the CR just taken, if it is there; false when `bytes` is used up.
  bool AfterLineEnd(std::string_view& bytes);
  // Keeps the start of a line until its end comes.
  void Gather(std::string_view bytes);
  void Hand(std::string_view line) {
    anyLine_ = true;
    handler_.Line(line);
  }

  LineHandler& handler_;
  const BytePairFinder* passing_;
  std::size_t sizeHint_;
  std::size_t written_ = 0;  // bytes taken so far, for the size hint
  GrowableBytes partial_;    // the start of a line whose end has not come yet
  bool afterCr_ = false;     // the last line ended at a CR, so an LF next belongs to it
  bool finished_ = false;
  bool anyLine_ = false;
};

}  // namespace kestro
