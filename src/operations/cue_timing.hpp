// The checks of the times of the cues of a timed subtitle file, against the limits of the
// options (MaxCharsPerSecond, MinDurationMs, MaxDurationMs, MinGapMs, CheckCueOrder).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "operations/processing_options.hpp"

namespace kestro {

// One thing found: the text of a log entry after its label and " = ", and whether it is an
// error (counted among the wrong subtitles).
struct TimingFinding {
  std::string text;
  bool error = false;
};

// Checks the cues of one file in their order; each is checked against the one before it,
// unless its events may overlap by design (ASS), where only its own duration and reading
// speed count.
class CueTimingChecks {
 public:
  explicit CueTimingChecks(const ProcessingOptions& options);

  // Sets `findings` to what `cue` breaks, its text holding `characters` characters (spaces
  // included, markup and line ends not).
  void Check(const Cue& cue, long long characters, std::vector<TimingFinding>& findings);

 private:
  int maxCharsPerSecond_;
  int minDurationMs_;
  int maxDurationMs_;
  int minGapMs_;
  bool checkOrder_;
  bool first_ = true;
  long long previousStartMs_ = 0;
  long long previousEndMs_ = 0;
  std::optional<long long> previousNumber_;
};

}  // namespace kestro
