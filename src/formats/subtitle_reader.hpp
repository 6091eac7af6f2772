// Readers of the timed subtitle formats: each splits a file's text into the bytes that are
// no cue text, kept as they are, and the text of each cue, which an operation may change.
//
// The text is Windows-1251 as the operations see it (any byte may occur). Lines end at
// CR LF, LF or CR, each line keeping its own end. Writing every Verbatim() piece and every
// cue's `raw` in the order they come gives the text back byte for byte.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/subtitle_format.hpp"

namespace kestro {

// A text the reader cannot take as its format. `what()` reads "line 17: ..." and names
// the first line, counted from 1, that does not fit.
class FormatError : public std::runtime_error {
 public:
  FormatError(long long lineNumber, std::string_view reason);
  [[nodiscard]] long long lineNumber() const noexcept { return lineNumber_; }

 private:
  long long lineNumber_;
};

// One cue as a reader hands it over; the views are valid during the call only.
struct Cue {
  long long position = 0;  // 1-based, among the cues of the file
  // What log entries name the cue by: SubRip's number as written (its position when it has
  // none), or the position in WebVTT and ASS, then a space and the start time as written:
  // "12 00:01:02,000", "3 0:00:07.25".
  std::string_view label;
  std::optional<long long> number;  // SubRip's number line, when it has one
  long long startMs = 0;
  long long endMs = 0;
  // Whether cues follow one another in time (SubRip, WebVTT); ASS events may overlap, and
  // come in any order, by design (signs, several speakers, layers).
  bool inTimeOrder = true;
  // The cue's text exactly as in the file: from its first text byte to its last, the line
  // ends between its lines included, the end of its last line not (that is Verbatim()).
  // Empty for a cue without text.
  std::string_view raw;
  // The text lines an operation is given, in their order: markup (tags, override blocks)
  // lifted out, ASS's \N and \n taken as line ends. Never an empty line: a line that is
  // empty, or spaces only, once its markup is out is left out (its markup goes with the text
  // around it). No line holds a CR or an LF, and neither does the label.
  std::span<const std::string_view> lines;
  // When the file holds `lines` each followed by CR LF, then an empty line's CR LF, at one
  // place (most cues of a SubRip file with CR LF line ends): those bytes, which begin with
  // `raw`. Empty otherwise.
  std::string_view crLfBlock;
};

// Where a reader hands what it finds, in the order of the text.
class CueSink {
 public:
  virtual ~CueSink() = default;
  // Bytes that are no cue text: headers, numbers, time lines, empty lines, line ends, the
  // fields of an ASS event before its text.
  virtual void Verbatim(std::string_view bytes) = 0;
  // The text of one cue; what the sink writes for it takes the place of `cue.raw`.
  virtual void CueText(const Cue& cue) = 0;
};

class SubtitleReader {
 public:
  virtual ~SubtitleReader() = default;
  // The next bytes of the text, in pieces of any size; throws FormatError.
  virtual void Write(std::string_view bytes) = 0;
  // The end of the text: hands over what is left; throws FormatError.
  virtual void Finish() = 0;
  // During CueText(): the cue's text made of `lines` (lines an operation made of
  // cue.lines) with the markup put back, appended to `out`. Markup goes back next to the
  // same visible characters it stood by; lines are joined by the line end of the cue's
  // time line in SubRip and WebVTT, by \N (or \n, when the cue broke its lines so alone) in
  // ASS. Empty lines of `lines` are left out. Given cue.lines unchanged, it gives cue.raw
  // back for every cue whose lines all end as its time line does and none of which was
  // left out.
  virtual void RebuildCue(std::span<const std::string_view> lines, std::string& out) const = 0;
  // During CueText(): whether `lines`, in the place of the cue's text, would be read back
  // as other than its text: in SubRip and WebVTT a blank line or a time line, which end the
  // cue there, or, in a cue that the next cue's time line follows at once, a last line that
  // is a number, which would be read as that cue's number or identifier. Never in ASS.
  [[nodiscard]] virtual bool BreaksCue(std::span<const std::string_view> lines) const = 0;
};

// The reader of `format` (not kPlainText), handing to `sink`.
[[nodiscard]] std::unique_ptr<SubtitleReader> MakeSubtitleReader(SubtitleFormat format,
                                                                 CueSink& sink);

}  // namespace kestro
