/*
 * Measures each cue against limits on reading speed, duration and gap, and against the times and
 * number of the cue before it. Breaches are appended to the caller's list as log text with an
 * error flag. The last cue's values stay in the object, so one object serves one file, its cues
 * given in order.
 */
#include "operations/cue_timing.hpp"

#include "text/strings.hpp"

namespace kestro {
namespace {

// `tenths` / 10 with one decimal: 214 gives "21.4".
std::string Tenths(long long tenths) {
  std::string text = std::to_string(tenths / 10);
  text += '.';
  text += static_cast<char>('0' + tenths % 10);
  return text;
}

}  // namespace

CueTimingChecks::CueTimingChecks(const ProcessingOptions& options)
    : maxCharsPerSecond_(options.MaxCharsPerSecond),
      minDurationMs_(options.MinDurationMs),
      maxDurationMs_(options.MaxDurationMs),
      minGapMs_(options.MinGapMs),
      checkOrder_(options.CheckCueOrder) {}

void CueTimingChecks::Check(const Cue& cue, long long characters,
                            std::vector<TimingFinding>& findings) {
  const auto add = [&findings](std::string text, bool error) {
    findings.push_back({std::move(text), error});
  };
  const long long duration = cue.endMs - cue.startMs;
  if (checkOrder_ && duration < 0) {
    add(">>> Ends " + std::to_string(-duration) + " ms Before It Starts", true);
  }
  // Cross-multiplied, so no fraction is lost. With a limit of 20, 40 characters in 1999 ms give
  // 40000 > 39980, and rounding up yields 201 tenths, shown as 20.1 and not 20.0.
  if (duration > 0 && maxCharsPerSecond_ > 0 && characters * 1000 > maxCharsPerSecond_ * duration) {
    // Rounded to a tenth, but never down to the limit it is over.
    const long long tenths = (characters * 10000 + duration - 1) / duration;
    add(">>> Reading Speed is " + Tenths(tenths) + " symbols/s > " +
            std::to_string(maxCharsPerSecond_),
        true);
  }
  if (duration >= 0 && minDurationMs_ > 0 && duration < minDurationMs_) {
    add(">>> Duration is " + std::to_string(duration) + " ms < " + std::to_string(minDurationMs_),
        true);
  }
  if (maxDurationMs_ > 0 && duration > maxDurationMs_) {
    add(">>> Duration is " + std::to_string(duration) + " ms > " + std::to_string(maxDurationMs_),
        true);
  }
  // A start before the previous start takes the first branch even with the order check off, so it
  // never counts as an overlap. After a cue ending at 3000 and a minimum gap of 100, a start at
  // 3040 logs a gap of 40.
  if (!first_ && cue.inTimeOrder) {
    if (cue.startMs < previousStartMs_) {
      if (checkOrder_) {
        add(">>> Time Runs Backwards: Starts " + std::to_string(previousStartMs_ - cue.startMs) +
                " ms Before the Previous Subtitle",
            true);
      }
    } else if (minGapMs_ > 0 && cue.startMs < previousEndMs_) {
      add(">>> Overlaps the Previous Subtitle by " + std::to_string(previousEndMs_ - cue.startMs) +
              " ms",
          true);
    } else if (minGapMs_ > 0 && cue.startMs - previousEndMs_ < minGapMs_) {
      add("Gap After the Previous Subtitle is " + std::to_string(cue.startMs - previousEndMs_) +
              " ms < " + std::to_string(minGapMs_),
          false);
    }
  }
  if (checkOrder_ && cue.number && previousNumber_ && *cue.number != *previousNumber_ + 1) {
    add("Subtitle Number " + std::to_string(*cue.number) + " Follows " +
            std::to_string(*previousNumber_),
        false);
  }
  first_ = false;
  previousStartMs_ = cue.startMs;
  previousEndMs_ = cue.endMs;
  // A cue without a number keeps the last one known, so 4, none, 5 passes.
  if (cue.number) previousNumber_ = cue.number;
}

}  // namespace kestro
