// What the readers of the timed formats share: the tests on their lines, the verbatim bytes
// on their way to the sink, and the cue text of SubRip and WebVTT, which follow one set of
// rules. Internal to src/formats.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_splitter.hpp"
#include "formats/markup.hpp"
#include "formats/subtitle_reader.hpp"
#include "text/strings.hpp"

namespace kestro {

// The UTF-8 byte order mark as Windows-1251 shows it; the first line may begin with it.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

[[nodiscard]] constexpr bool IsBlankByte(char c) {
  return c == ' ' || c == '\t';
}

// Whether a line that begins with `c` is surely no blank line and no time line of SubRip or
// WebVTT, whatever follows: a time line begins with a digit, after blanks if any.
[[nodiscard]] constexpr bool BeginsPlainText(char c) {
  return !IsBlankByte(c) && !IsDigit(c);
}

// Empty, or spaces and tabs only: what parts the blocks of SubRip and WebVTT.
[[nodiscard]] bool IsBlank(std::string_view line);
// `s` without its leading and trailing spaces and tabs.
[[nodiscard]] std::string_view TrimBlanks(std::string_view s);
// Digits with spaces or tabs around them, if any: "  12 ". A SubRip number line.
[[nodiscard]] bool IsNumberLine(std::string_view line);
// The text of line `number` without the byte order mark it may begin with on line 1.
[[nodiscard]] std::string_view WithoutBom(std::string_view text, long long number);
// Whether `s` is `word` in any letter case (ASCII words).
[[nodiscard]] bool EqualsNoCase(std::string_view s, std::string_view word);
// Whether `s` begins with `lowerWord` (small ASCII letters and other bytes) in any letter
// case: StartsWithAsciiNoCase("Dialogue: 0,...", "dialogue:").
[[nodiscard]] bool StartsWithAsciiNoCase(std::string_view s, std::string_view lowerWord);

// A count in decimal, as the labels of cues show their position: counting on in the digits
// costs less than writing a number anew for every cue.
class DecimalCount {
 public:
  void Increment();
  [[nodiscard]] std::string_view text() const { return digits_; }

 private:
  std::string digits_ = "0";
};

// A time line of SubRip or WebVTT: "START --> END", spaces and tabs anywhere around the
// arrow, and after END, past a space or tab, anything (SubRip's position, WebVTT's cue
// settings), which stays as it is.
struct TimeLine {
  std::string_view start;  // as written
  long long startMs = 0;
  long long endMs = 0;
};
// Milliseconds, or -1 for a text that is no time.
using TimeParser = long long (*)(std::string_view);
[[nodiscard]] std::optional<TimeLine> ReadTimeLine(std::string_view line, TimeParser parse);

// Hands a reader's verbatim bytes to the sink in as few calls as it can: bytes that follow
// each other in the piece being written go as one view, other small pieces are gathered in
// a copy. Flush() before each cue and at the end of each write.
class VerbatimOut {
 public:
  explicit VerbatimOut(CueSink& sink) : sink_(sink) {}
  // Bytes of the piece being written, valid until the end of the write.
  void AddLasting(std::string_view bytes) {
    // Most often the bytes right after the run in hand.
    if (copy_.empty() && !run_.empty() && run_.data() + run_.size() == bytes.data()) {
      run_ = std::string_view(run_.data(), run_.size() + bytes.size());
    } else {
      StartRun(bytes);
    }
  }
  // Bytes that may go away after the call.
  void AddCopy(std::string_view bytes);
  // A line and its end, whichever way it came.
  void AddLine(const SplitLine& line) {
    if (line.inPiece) {
      AddLasting(line.whole());
    } else {
      AddCopy(line.text);
      AddCopy(line.end);
    }
  }
  void Flush();

 private:
  void StartRun(std::string_view bytes);

  CueSink& sink_;
  std::string_view run_;  // lasting bytes not handed over yet
  std::string copy_;      // copied bytes not handed over yet; one of the two is empty
};

// The reader of SubRip and WebVTT, less what lies between their cues. Cue text runs from
// the line after the time line to an empty line or the end of the file; a time line inside
// it starts the next cue, and takes a number standing alone on the line before as that
// cue's number. Only the cue in hand is kept, in buffers that are used again.
class TextCueReader : public SubtitleReader {
 public:
  void Write(std::string_view bytes) final;
  void Finish() final;
  void RebuildCue(std::span<const std::string_view> lines, std::string& out) const final;
  [[nodiscard]] bool BreaksCue(std::span<const std::string_view> lines) const final;

 protected:
  // `numbersCues`: a number line before a time line is the cue's number (SubRip), not an
  // identifier (WebVTT).
  TextCueReader(CueSink& sink, TimeParser parseTime, bool numbersCues);

  // A line that is no cue text: between cues, or of a header or block.
  virtual void LineOutside(const SplitLine& line) = 0;
  // The text ended outside cue text, after `lines` lines.
  virtual void EndOutside(long long lines) = 0;

  [[nodiscard]] std::optional<TimeLine> TimeLineOf(std::string_view text) const {
    return ReadTimeLine(text, parseTime_);
  }
  // Starts a cue at its time line, which goes out verbatim. `numberText`: the cue's number
  // as written, when it has one.
  void StartCue(const SplitLine& timeLine, const TimeLine& times, std::string_view numberText);
  // Whether the next line may start a cue of the common SubRip shape (see TakeCommonCues),
  // outside cue text.
  [[nodiscard]] virtual bool TakesCommonCues() const { return false; }

  VerbatimOut verbatim_;

 private:
  // A text line of the cue in hand, at `start` from the cue's first byte, its end after it.
  struct TextLine {
    std::size_t start = 0;
    std::size_t size = 0;
    std::size_t endSize = 0;
  };

  void Line(const SplitLine& line);
  // The shortcut past the general steps for the cue shape of nearly every SubRip file: a
  // line of digits, a time line, text lines that start with neither a digit nor a blank,
  // an empty line, every line whole in the piece. Takes such cues from the splitter's
  // Rest() one after the other and hands them over as Line() would, without its look at
  // each line; leaves the first cue of any other shape to Line().
  void TakeCommonCues();
  // A cue of the common shape: its number line, time line and times, and the empty line
  // that ends it; its text lines are in commonText_.
  struct CommonCue {
    SplitLine number;
    SplitLine time;
    TimeLine times;
    SplitLine empty;
    bool crLfEnds = true;  // every text line ends in CR LF
  };
  // The length of the cue of the common shape at the start of `rest`, or 0 when it has
  // another shape.
  [[nodiscard]] std::size_t MeasureCommonCue(std::string_view rest, CommonCue& cue);
  // Hands a cue of the common shape without markup to the sink, as EndCue() would.
  void HandCommonCue(const CommonCue& cue);
  // Hands the cue in hand to the sink, as a Cue of `raw`, `lines` and `crLfBlock`.
  void HandCue(std::string_view raw, std::span<const std::string_view> lines,
               std::string_view crLfBlock);
  void AddTextLine(const SplitLine& line);
  // Copies the cue's text out of the piece, which is about to go.
  void KeepText();
  [[nodiscard]] const char* TextBase() const { return inPiece_ ? pieceText_ : text_.data(); }
  [[nodiscard]] std::string_view TextOf(const TextLine& line) const {
    return {TextBase() + line.start, line.size};
  }
  [[nodiscard]] std::string_view EndOf(const TextLine& line) const {
    return {TextBase() + line.start + line.size, line.endSize};
  }
  // Whether a cue's text holds a '<' or a '{', when the caller knows.
  enum class MarkupIn { kUnknown, kNone, kSome };
  // Hands the cue in hand to the sink, followed by the end of its last line. `closing`: the
  // empty line that ends it, with its end, when that lies in the piece.
  void EndCue(std::string_view closing = {}, MarkupIn markup = MarkupIn::kUnknown);

  CueSink& sink_;
  TimeParser parseTime_;
  bool numbersCues_;
  LineSplitter splitter_;
  bool inCue_ = false;
  bool endedByTimeLine_ = false;  // the cue being handed over: the next one's time line ends it
  long long position_ = 0;
  DecimalCount positionText_;
  long long counted_ = 0;  // the position positionText_ shows
  std::string label_;
  std::optional<long long> number_;
  long long startMs_ = 0;
  long long endMs_ = 0;
  std::string_view joiner_;
  // The cue's text lines, each with its end: in the piece being written while they lie
  // there one after the other (most cues), else copied to text_.
  bool inPiece_ = false;
  const char* pieceText_ = nullptr;
  std::string text_;
  std::vector<TextLine> lines_;  // the first lineCount_ are the cue's
  std::size_t lineCount_ = 0;
  std::vector<std::string> plain_;       // the lines an operation is given, when lifted from markup
  std::vector<std::string_view> views_;  // the lines an operation is given
  std::vector<std::string_view> commonText_;  // the text lines of a cue of the common shape
  LiftedMarkup markup_;
};

[[nodiscard]] std::unique_ptr<SubtitleReader> MakeSubRipReader(CueSink& sink);
// The same reader without the shortcut for common cues, which is tested against it.
[[nodiscard]] std::unique_ptr<SubtitleReader> MakeGeneralSubRipReader(CueSink& sink);
[[nodiscard]] std::unique_ptr<SubtitleReader> MakeWebVttReader(CueSink& sink);
[[nodiscard]] std::unique_ptr<SubtitleReader> MakeAssReader(CueSink& sink);

}  // namespace kestro
