// SubRip (.srt): numbered cues, each a number line, a time line and lines of text up to an
// empty line.
//
//   1
//   00:00:01,000 --> 00:00:04,000
//   Привет, как дела?
//
// Taken as players take them: a missing, wrong or repeated number, a missing empty line
// between cues or at the end, a dot before the milliseconds, a position after the end time
// ("X1:100 X2:600 Y1:50 Y2:80"). Refused: text where a cue should start, and a number line
// without a time line after it.
#include "formats/reader_parts.hpp"
#include "formats/timecode.hpp"

namespace kestro {
namespace {

class SubRipReader final : public TextCueReader {
 public:
  SubRipReader(CueSink& sink, bool shortcut)
      : TextCueReader(sink, SubRipTimeMs, true), shortcut_(shortcut) {}

 private:
  [[nodiscard]] bool TakesCommonCues() const override { return shortcut_ && numberLine_ == 0; }

  void LineOutside(const SplitLine& line) override {
    const std::string_view text = WithoutBom(line.text, line.number);
    if (numberLine_ != 0) {
      const auto times = TimeLineOf(text);
      if (!times) {
        throw FormatError(line.number,
                          "expected the time line (00:00:01,000 --> 00:00:04,000) of the "
                          "subtitle numbered on the line before");
      }
      numberLine_ = 0;
      StartCue(line, *times, number_);
      return;
    }
    if (IsBlank(text)) {
      verbatim_.AddLine(line);
    } else if (IsNumberLine(text)) {
      number_.assign(TrimBlanks(text));
      numberLine_ = line.number;
      verbatim_.AddLine(line);
    } else if (const auto times = TimeLineOf(text)) {
      StartCue(line, *times, {});
    } else {
      throw FormatError(line.number,
                        "expected a subtitle number or a time line "
                        "(00:00:01,000 --> 00:00:04,000)");
    }
  }

  void EndOutside(long long /*lines*/) override {
    if (numberLine_ != 0) {
      throw FormatError(numberLine_, "a subtitle number without a time line after it");
    }
  }

  bool shortcut_;
  std::string number_;        // the number line waiting for its time line, trimmed
  long long numberLine_ = 0;  // its line number; 0 when none waits
};

}  // namespace

std::unique_ptr<SubtitleReader> MakeSubRipReader(CueSink& sink) {
  return std::make_unique<SubRipReader>(sink, true);
}

std::unique_ptr<SubtitleReader> MakeGeneralSubRipReader(CueSink& sink) {
  return std::make_unique<SubRipReader>(sink, false);
}

}  // namespace kestro
