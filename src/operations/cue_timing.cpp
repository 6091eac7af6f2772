/*
 * Checks a cue's duration, reading speed, distance from the previous cue and number, and words
 * each breach as a log text. Check() carries the previous cue's times and the last number seen
 * from call to call, so one object serves one file, with its cues given in order. The caller's
 * findings vector is reused between calls.
 */
#include "operations/cue_timing.hpp"

#include <type_traits>

#include "text/strings.hpp"

namespace kestro {
namespace {

// Appends `tenths` / 10 with one decimal: 214 gives "21.4".
void AppendTenths(std::string& text, long long tenths) {
  AppendNumber(text, tenths / 10);
  text += '.';
  text += static_cast<char>('0' + tenths % 10);
}

// Builds a finding's text from its parts, strings and numbers, appended in their order.
template <typename... Parts>
void Compose(std::string& text, const Parts&... parts) {
  const auto append = [&text](const auto& part) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(part)>>) {
      AppendNumber(text, static_cast<long long>(part));
    } else {
      text.append(part);
    }
  };
  (append(parts), ...);
}

}  // namespace

// A limit of zero or less turns its check off; minGapMs_ also governs the overlap check.
CueTimingChecks::CueTimingChecks(const ProcessingOptions& options)
    : maxCharsPerSecond_(options.MaxCharsPerSecond),
      minDurationMs_(options.MinDurationMs),
      maxDurationMs_(options.MaxDurationMs),
      minGapMs_(options.MinGapMs),
      checkOrder_(options.CheckCueOrder) {}

void CueTimingChecks::Check(const Cue& cue, long long characters,
                            std::vector<TimingFinding>& findings) {
  // The findings of the cue before are written over, so that their texts keep their room.
  std::size_t count = 0;
  // The returned reference holds only until the next add(), which may grow the vector and move the
  // texts.
  const auto add = [&findings, &count](bool error) -> std::string& {
    if (count == findings.size()) findings.emplace_back();
    TimingFinding& finding = findings[count++];
    finding.text.clear();
    finding.error = error;
    return finding.text;
  };
  const long long duration = cue.endMs - cue.startMs;
  if (checkOrder_ && duration < 0) {
    Compose(add(true), ">>> Ends ", -duration, " ms Before It Starts");
  }
  // Multiplying avoids a rounded quotient, and a duration of zero never reaches the division
  // below.
  if (duration > 0 && maxCharsPerSecond_ > 0 && characters * 1000 > maxCharsPerSecond_ * duration) {
    // Rounded to a tenth, but never down to the limit it is over.
    const long long tenths = (characters * 10000 + duration - 1) / duration;
    std::string& text = add(true);
    text += ">>> Reading Speed is ";
    AppendTenths(text, tenths);
    Compose(text, " symbols/s > ", maxCharsPerSecond_);
  }
  if (duration >= 0 && minDurationMs_ > 0 && duration < minDurationMs_) {
    Compose(add(true), ">>> Duration is ", duration, " ms < ", minDurationMs_);
  }
  if (maxDurationMs_ > 0 && duration > maxDurationMs_) {
    Compose(add(true), ">>> Duration is ", duration, " ms > ", maxDurationMs_);
  }
  if (!first_ && cue.inTimeOrder) {
    // A cue starting before the previous one is never also reported as an overlap, even with
    // checkOrder_ off.
    if (cue.startMs < previousStartMs_) {
      if (checkOrder_) {
        Compose(add(true), ">>> Time Runs Backwards: Starts ", previousStartMs_ - cue.startMs,
                " ms Before the Previous Subtitle");
      }
    } else if (minGapMs_ > 0 && cue.startMs < previousEndMs_) {
      Compose(add(true), ">>> Overlaps the Previous Subtitle by ", previousEndMs_ - cue.startMs,
              " ms");
    } else if (minGapMs_ > 0 && cue.startMs - previousEndMs_ < minGapMs_) {
      Compose(add(false), "Gap After the Previous Subtitle is ", cue.startMs - previousEndMs_,
              " ms < ", minGapMs_);
    }
  }
  // Repeated numbers count as well as skipped ones: 7 after 7 is reported.
  if (checkOrder_ && cue.number && previousNumber_ && *cue.number != *previousNumber_ + 1) {
    Compose(add(false), "Subtitle Number ", *cue.number, " Follows ", *previousNumber_);
  }
  findings.resize(count);
  first_ = false;
  previousStartMs_ = cue.startMs;
  previousEndMs_ = cue.endMs;
  // A cue without a number leaves the last one standing, so 4, none, 5 raises nothing.
  if (cue.number) previousNumber_ = cue.number;
}

}  // namespace kestro
