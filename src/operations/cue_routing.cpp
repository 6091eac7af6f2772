#include "operations/cue_routing.hpp"

#include <algorithm>

namespace kestro {

const std::vector<std::string_view>& CueCapture::Lines() {
  lines_.clear();
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    const std::size_t end = rest.find(kLineEnd);
    const std::string_view line = rest.substr(0, end);
    if (!line.empty()) lines_.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kLineEnd.size());
  }
  return lines_;
}

CueRouter::CueRouter(SubtitleFormat format, ByteSink& steps, bool labelFirst, ByteSink* output,
                     CueCapture* capture, CueInProgress& progress)
    : steps_(steps),
      labelFirst_(labelFirst),
      output_(output),
      capture_(capture),
      progress_(progress),
      reader_(MakeSubtitleReader(format, *this)) {}

void CueRouter::Finish() {
  reader_->Finish();
}

void CueRouter::Verbatim(std::string_view bytes) {
  if (output_ != nullptr) output_->Write(bytes);
}

void CueRouter::CueText(const Cue& cue) {
  progress_.cue = &cue;
  progress_.label.assign(cue.label);
  if (capture_ != nullptr) capture_->Clear();
  if (labelFirst_) steps_.WriteLine(cue.label);
  for (const std::string& line : cue.lines)
    steps_.WriteLine(line);
  steps_.WriteLine({});  // the end of the group
  progress_.cue = nullptr;
  if (output_ == nullptr) return;

  const std::vector<std::string_view>& lines = capture_->Lines();
  const bool unchanged = std::equal(lines.begin(), lines.end(), cue.lines.begin(), cue.lines.end());
  if (unchanged) {
    output_->Write(cue.raw);
    return;
  }
  rebuilt_.clear();
  reader_->RebuildCue(lines, rebuilt_);
  output_->Write(rebuilt_);
}

}  // namespace kestro
