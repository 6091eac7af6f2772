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
  std::string label;         // cue->label, kept for the logs
};

// Takes the lines the last step of a run writes for one cue.
class CueCapture final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void WriteLine(std::string_view line) override {
    bytes_.append(line);
    bytes_.append(kLineEnd);
  }
  // Forgets what was written: the start of a cue.
  void Clear() { bytes_.clear(); }
  // The lines written since Clear(), empty lines left out; valid until the next write.
  [[nodiscard]] const std::vector<std::string_view>& Lines();

 private:
  std::string bytes_;
  std::vector<std::string_view> lines_;
};

class CueRouter final : public ByteSink, private CueSink {
 public:
  // Reads a file of `format`: cue text goes to `steps` (the lines of the run's first step;
  // each cue's label first when `labelFirst`, then its lines, then an empty line), and
  // the output to `output` (none: the run writes none), the cues' lines taken from
  // `capture`, where the last step writes. `progress` tells the steps the cue they are
  // given.
  CueRouter(SubtitleFormat format, ByteSink& steps, bool labelFirst, ByteSink* output,
            CueCapture* capture, CueInProgress& progress);

  // The file's text, decoded; throws FormatError.
  void Write(std::string_view bytes) override { reader_->Write(bytes); }
  // The end of the text.
  void Finish();

 private:
  void Verbatim(std::string_view bytes) override;
  void CueText(const Cue& cue) override;

  ByteSink& steps_;
  bool labelFirst_;
  ByteSink* output_;
  CueCapture* capture_;
  CueInProgress& progress_;
  std::string rebuilt_;
  std::unique_ptr<SubtitleReader> reader_;  // last: it hands to this router
};

}  // namespace kestro
