// The run of an operation over a timed subtitle file: whatever is no cue text goes straight
// to the output as it is; the text of each cue goes through the steps of the run as one
// group of lines, and what they make of it goes back into the same cue.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "operations/line_feed.hpp"

namespace kestro {

// The cue whose text the steps of a run are being given, for their logs and checks.
struct CueInProgress {
  const Cue* cue = nullptr;  // none between cues, and always in a plain text file
  std::string_view label;    // cue->label while there is a cue, for the logs
};

// Takes the lines the last step of a run writes for one cue. Most cues come back as they
// went in, so what is written is first only matched against what went in, and kept only
// from where it differs.
class CueCapture final : public ByteSink {
 public:
  void Write(std::string_view bytes) override;
  void WriteLine(std::string_view line) override;
  // The start of a cue whose lines went in as `given` (valid until the cue is done).
  void Expect(std::string_view given);
  // Whether exactly `given` came back.
  [[nodiscard]] bool Unchanged() const noexcept { return !differs_ && matched_ == given_.size(); }
  // The lines written since Expect(), lines of spaces alone left out; valid until the next
  // write.
  [[nodiscard]] const std::vector<std::string_view>& Lines();

 private:
  // Splits `rest` at its CR LFs into lines_.
  void SplitInto(std::string_view rest);
  void KeepLine(std::string_view line);

  std::string_view given_;
  std::size_t matched_ = 0;  // the bytes written so far, all of them given_'s first
  bool differs_ = false;     // then bytes_ holds all that was written
  std::string bytes_;
  // The sizes of the lines WriteLine() put in bytes_ from linesFrom_ on, once it differs;
  // while linesKnown_, nothing else was written after them.
  std::vector<std::size_t> lineSizes_;
  std::size_t linesFrom_ = 0;
  bool linesKnown_ = true;
  std::vector<std::string_view> lines_;
};

class CueRouter final : public ByteSink, private CueSink {
 public:
  // Reads a file of `format`: cue text goes to `steps` (the lines of the run's first step;
  // each cue's label first when `labelFirst`, then its lines, then an empty line, written
  // at once, so that lines a step leaves alone may pass it in one run), and
  // the output to `output` (none: the run writes none), the cues' lines taken from
  // `capture`, where the last step writes. `progress` tells the steps the cue they are
  // given.
  // (A run whose groups open with a label writes no output: the label never goes back.)
  CueRouter(SubtitleFormat format, LineFeed& steps, bool labelFirst, ByteSink* output,
            CueCapture* capture, CueInProgress& progress);

  // The file's text, decoded; throws FormatError.
  void Write(std::string_view bytes) override { reader_->Write(bytes); }
  // The end of the text.
  void Finish();

 private:
  void Verbatim(std::string_view bytes) override;
  void CueText(const Cue& cue) override;
  // Writes the cue's text as the steps gave it back, or as it was when they changed nothing.
  void WriteCue(const Cue& cue);

  LineFeed& steps_;
  bool labelFirst_;
  ByteSink* output_;
  CueCapture* capture_;
  CueInProgress& progress_;
  std::string group_;  // the lines of the cue in hand, as written to `steps_`
  std::vector<std::string_view> groupLines_;  // the same, one by one
  std::string rebuilt_;
  std::unique_ptr<SubtitleReader> reader_;  // last: it hands to this router
};

}  // namespace kestro
