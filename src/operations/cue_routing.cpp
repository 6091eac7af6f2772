#include "operations/cue_routing.hpp"

#include <algorithm>

#include "text/byte_search.hpp"

namespace kestro {

void CueCapture::Write(std::string_view bytes) {
  if (!differs_) {
    const std::string_view expected = given_.substr(matched_, bytes.size());
    // A step that lets lines pass writes the very bytes it was given.
    if (expected.size() == bytes.size() && (expected.data() == bytes.data() || expected == bytes)) {
      matched_ += bytes.size();
      return;
    }
    differs_ = true;
    bytes_.assign(given_.substr(0, matched_));
  } else if (!lineSizes_.empty()) {
    linesKnown_ = false;
  }
  bytes_.append(bytes);
}

void CueCapture::WriteLine(std::string_view line) {
  // Most lines come back as they went, each with its CR LF: matched in one step.
  if (!differs_ && given_.size() - matched_ >= line.size() + kLineEnd.size()) {
    const char* const expected = given_.data() + matched_;
    if ((expected == line.data() || std::string_view(expected, line.size()) == line) &&
        std::string_view(expected + line.size(), kLineEnd.size()) == kLineEnd) {
      matched_ += line.size() + kLineEnd.size();
      return;
    }
  }
  if (differs_) {
    if (lineSizes_.empty()) {
      linesFrom_ = bytes_.size();
      linesKnown_ = bytes_.empty() || std::string_view(bytes_).ends_with(kLineEnd);
    }
    if (linesKnown_) lineSizes_.push_back(line.size());
    bytes_.append(line);
    bytes_.append(kLineEnd);
    return;
  }
  Write(line);
  Write(kLineEnd);
}

void CueCapture::Expect(std::string_view given) {
  given_ = given;
  matched_ = 0;
  differs_ = false;
  bytes_.clear();
  lineSizes_.clear();
  linesKnown_ = true;
}

const std::vector<std::string_view>& CueCapture::Lines() {
  lines_.clear();
  std::string_view rest = differs_ ? std::string_view(bytes_) : given_.substr(0, matched_);
  if (differs_ && linesKnown_ && !lineSizes_.empty()) {
    // The lines written one by one since linesFrom_ are known without a search for their
    // ends, as long as each holds no CR of its own.
    const std::string_view written = rest.substr(linesFrom_);
    if (CountByte(written, '\r') == lineSizes_.size()) {
      SplitInto(rest.substr(0, linesFrom_));
      const char* at = written.data();
      for (const std::size_t size : lineSizes_) {
        KeepLine(std::string_view(at, size));
        at += size + kLineEnd.size();
      }
      return lines_;
    }
  }
  SplitInto(rest);
  return lines_;
}

void CueCapture::SplitInto(std::string_view rest) {
  while (!rest.empty()) {
    const std::size_t end = rest.find(kLineEnd);
    KeepLine(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kLineEnd.size());
  }
}

void CueCapture::KeepLine(std::string_view line) {
  // A line of spaces holds no text, and in some formats would end the cue.
  if (line.find_first_not_of(' ') != std::string_view::npos) lines_.push_back(line);
}

CueRouter::CueRouter(SubtitleFormat format, LineFeed& steps, bool labelFirst, ByteSink* output,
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
  progress_.label = cue.label;
  // Steps that take lines one by one get them as they stand; steps that let runs of lines
  // pass get them in one write, so that a cue they leave alone passes in one run. What
  // comes back is matched against the bytes of the group.
  const bool oneByOne = !steps_.PassesRuns();
  if (oneByOne && labelFirst_) {
    groupLines_.clear();
    groupLines_.push_back(cue.label);
    groupLines_.insert(groupLines_.end(), cue.lines.begin(), cue.lines.end());
  }
  // Most often the file holds the group as it is.
  std::string_view group = labelFirst_ ? std::string_view() : cue.crLfBlock;
  if (group.empty() && (!oneByOne || capture_ != nullptr)) {
    group_.clear();
    if (labelFirst_) {
      group_.append(cue.label);
      group_.append(kLineEnd);
    }
    for (const std::string_view line : cue.lines) {
      group_.append(line);
      group_.append(kLineEnd);
    }
    group_.append(kLineEnd);
    group = group_;
  }
  if (capture_ != nullptr) capture_->Expect(group);
  if (oneByOne) {
    steps_.WriteLines(labelFirst_ ? std::span<const std::string_view>(groupLines_) : cue.lines);
    steps_.WriteLine({});  // the empty line that ends the group
  } else {
    steps_.Write(group);
  }
  progress_ = {};
  if (output_ != nullptr) WriteCue(cue);
  // What a step writes after the last cue (at its end) is matched to no cue's group.
  if (capture_ != nullptr) capture_->Expect({});
}

void CueRouter::WriteCue(const Cue& cue) {
  // What the steps gave back for the cue: most often its lines as they were.
  if (capture_->Unchanged()) {
    output_->Write(cue.raw);
    return;
  }
  const std::vector<std::string_view>& lines = capture_->Lines();
  // Lines that would read back as more than this cue's text (a time line would start
  // another cue) would move text across cues: such a cue keeps its text as it was.
  if (std::equal(lines.begin(), lines.end(), cue.lines.begin(), cue.lines.end()) ||
      reader_->BreaksCue(lines)) {
    output_->Write(cue.raw);
    return;
  }
  rebuilt_.clear();
  reader_->RebuildCue(lines, rebuilt_);
  output_->Write(rebuilt_);
}

}  // namespace kestro
