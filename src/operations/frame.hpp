// The frame that every subtitle operation runs in: guards, set-up, the extension gate, the
// line loop's files and the end with the log. An operation adds only its line handling.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "operations/cue_routing.hpp"
#include "operations/line_feed.hpp"
#include "operations/log_list.hpp"
#include "operations/operation_host.hpp"
#include "operations/processing_options.hpp"
#include "operations/thread_handoff.hpp"
#include "text/byte_pairs.hpp"

namespace kestro {

inline constexpr std::string_view kNotSetDelimitersMessage = "Not Set Delimiters!!!";
// The reason told for an input whose extension the operations do not take.
inline constexpr std::string_view kUnsupportedInputReason =
    "not a .txt, .srt, .vtt, .ass or .ssa file";

struct OperationCall {
  std::string inputPath;
  std::string outputPath;  // ignored by an operation that writes no output
  bool interactive = false;
};

// The extension of every output file: film.txt gives film.out.
inline constexpr std::string_view kOutputExtension = "out";

// What sets one operation apart within the frame.
struct OperationTraits {
  std::string_view logExtension;          // "full": the log is the input path with it
  std::string_view nothingLoggedMessage;  // shown, when interactive, for an empty log
  bool writesOutput = true;
  bool needsFixDelimiters = false;  // stops at once when edDelimitersFix is empty
  bool savesLog = true;
  bool removesOutputWhenNothingLogged = false;
  bool removesEarlierLog = false;  // an earlier log goes even when no new one follows
  // Each group of lines opens with a header line, which in a timed subtitle file is the
  // label of the cue.
  bool groupsOpenWithHeader = false;
};

// One running operation as its line handling sees it.
class OperationContext {
 public:
  OperationContext(const ProcessingOptions& options, OperationHost& host, bool interactive,
                   ByteSink* output, LogList& log, const CueInProgress* progress = nullptr)
      : options_(options),
        host_(host),
        interactive_(interactive),
        output_(output),
        log_(log),
        progress_(progress) {}

  [[nodiscard]] const ProcessingOptions& options() const noexcept { return options_; }
  [[nodiscard]] OperationHost& host() noexcept { return host_; }
  [[nodiscard]] bool interactive() const noexcept { return interactive_; }
  [[nodiscard]] LogList& log() noexcept { return log_; }
  // The cue of a timed subtitle file whose lines are being given; none in a plain text file.
  [[nodiscard]] const Cue* cue() const noexcept {
    return progress_ != nullptr ? progress_->cue : nullptr;
  }

  // Writes `line` and CR LF to the output; operations without one write nothing.
  void WriteLine(std::string_view line) {
    if (output_ != nullptr) output_->WriteLine(line);
  }
  // Writes part of a line, for lines built piece by piece; EndLine() ends the line.
  void Write(std::string_view part) {
    if (output_ != nullptr) output_->Write(part);
  }
  void EndLine() { Write(kLineEnd); }

 private:
  const ProcessingOptions& options_;
  OperationHost& host_;
  bool interactive_;
  ByteSink* output_;
  LogList& log_;
  const CueInProgress* progress_;
};

// An operation's handling of the lines of its input, which the frame feeds to it in their
// order (an empty input is one empty line). What it writes goes to the output, or on to
// the next step of a chain.
class LineStage : public LineHandler {
 public:
  explicit LineStage(OperationContext& context) : context_(context) {}
  // After the last line.
  virtual void Finish() {}

 protected:
  OperationContext& context_;
};

// A stage that treats each line by itself: blank lines (empty, or one space) are written
// unchanged and only counted; every other line goes to HandleText() with its 1-based
// number, blank lines included in the count. `changing` holds the pairs of neighbouring
// bytes without which HandleText() changes no line (see BytePairSet): runs of lines
// without them pass whole, copied and counted.
class TextLineStage : public LineStage {
 public:
  TextLineStage(OperationContext& context, const BytePairSet& changing);

  [[nodiscard]] const BytePairFinder* passing() const final { return &passing_; }
  void Line(std::string_view line) final;
  void PassOver(std::string_view lines) final;

 protected:
  virtual void HandleText(std::string_view line, long long number) = 0;
  // After a run passed whole, `lines`, whose last line is number `lastNumber`.
  virtual void PassedOver(std::string_view lines, long long lastNumber) {
    static_cast<void>(lines);
    static_cast<void>(lastNumber);
  }

 private:
  BytePairFinder passing_;
  long long number_ = 0;
};

// One operation as the frame runs it: its traits and the stage that handles its lines.
struct OperationStep {
  OperationTraits traits;
  std::function<std::unique_ptr<LineStage>(OperationContext&)> makeStage;
};

// The step of `traits` whose stage is a `Stage` made of the context and `arguments`.
template <typename Stage, typename... Arguments>
OperationStep StepOf(const OperationTraits& traits, Arguments... arguments) {
  return {traits, [=](OperationContext& context) -> std::unique_ptr<LineStage> {
            return std::make_unique<Stage>(context, arguments...);
          }};
}

// The guards in their order: an empty edDelimitersFix (only with `needsFixDelimiters`), an
// empty output path, an existing output, equal paths, "*" in the input path, a missing
// input. The operations without output check only the last two. False stops the call; a
// stop without a message tells its reason to the host as a notice.
bool OperationPreamble(const OperationTraits& traits, const OperationCall& call,
                       const ProcessingOptions& options, OperationHost& host);

// Runs one operation: the guards, the set-up, the extension gate (see InputFormat), then
// the step's stage over the input's lines, then the end with the log. The lines of a plain
// text file are all the stage's; of a timed subtitle file only the text of the cues, one
// group of lines a cue, goes to it, and its log names the cues instead of line numbers
// (see CueRouter). The output and the log appear under their names only when complete: a
// file or system error (FileError, also for a subtitle file that is not of its format),
// or a kill, leaves neither, and the input is never written to.
OperationOutcome RunOperation(const OperationStep& step, const OperationCall& call,
                              const ProcessingOptions& options, OperationHost& host,
                              RunThreads threads = RunThreads::kTwo);

// Runs operations one after another as one pass, for a call whose paths and extension
// have been checked (the call is not interactive): the input is read once, each step's
// lines feed the next, and the last step's lines are the output. Each step keeps its own
// log, saved as if it had run alone on what the step before wrote; a step whose own guard
// stops it (see OperationPreamble) is left out of the pass, and an output at the path of a
// step's log stops the whole (with a notice). On an error nothing is kept, no log either.
// kCompleted when the output was written; kNothingToChange when every step left it out
// as changing nothing.
OperationOutcome RunOperationChain(std::span<const OperationStep> steps, const OperationCall& call,
                                   const ProcessingOptions& options, OperationHost& host,
                                   RunThreads threads = RunThreads::kTwo);

// The log path of an input: its extension replaced by `logExtension`.
[[nodiscard]] std::string LogPathFor(std::string_view inputPath, std::string_view logExtension);
// The output path of an input: its extension replaced by kOutputExtension.
[[nodiscard]] std::string OutputPathFor(std::string_view inputPath);
// The format an input is read in: the one `options` chose, else the one its extension
// tells ("txt", "srt", "vtt", "ass" or "ssa" in any letter case); none when the operations
// do not take the input.
[[nodiscard]] std::optional<SubtitleFormat> InputFormat(std::string_view inputPath,
                                                        const ProcessingOptions& options);
// The mask of the files with `extension`: "len" gives "*.len".
[[nodiscard]] std::string MaskFor(std::string_view extension);

// The number of the last line of `lines` (whole lines, each ending in CR LF, the last one
// numbered `lastNumber`) that is not blank; 0 when all are.
[[nodiscard]] long long LastTextLineNumber(std::string_view lines, long long lastNumber);

}  // namespace kestro
