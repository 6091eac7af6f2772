#include "operations/line_cut.hpp"

#include <optional>
#include <string>

#include "operations/subtitle_lines.hpp"
#include "platform/large_memory.hpp"
#include "text/line_breaking.hpp"
#include "text/strings.hpp"
#include "text/typeset_breaking.hpp"

namespace kestro {
namespace {

// Cuts over-long lines and writes every line, keeping the log entries of the cuts.
class LineCutter {
 public:
  explicit LineCutter(OperationContext& context)
      : context_(context),
        options_(context.options()),
        equal_{options_.sedSubLineLength,     options_.sedSubLineCount, options_.seDeltaSym,
               options_.LineLengthDisbalance, options_.cbFromTextEnd,   options_.cbLineAnalySym,
               options_.cbLineReCut,          options_.WideLetters},
        pieces_(LargeMemory()) {
    if (options_.RussianTypography) {
      typeset_.emplace(TypesetCutOptions{
          .width = options_.sedSubLineLength,
          .balanced = options_.cbLineCutEqual,
          .fromEnd = options_.cbFromTextEnd,
          .threeLineCorrection = options_.BreakMode == LineBreakMode::kThreeLineCorrection,
          .analyseWide = options_.cbLineCutEqual && options_.cbLineAnalySym,
          .wideLetters = options_.WideLetters});
    }
  }

  // Writes `line`, cut into pieces when it is longer than the line length; `group` opens
  // the log entries.
  void Handle(std::string_view line, long long group) {
    if (options_.sedSubLineLength < 0 ||
        line.size() <= static_cast<std::size_t>(options_.sedSubLineLength)) {
      context_.WriteLine(line);
      return;
    }
    pieces_.clear();
    if (typeset_) {
      typeset_->Cut(line, pieces_);
    } else if (options_.cbLineCutEqual) {
      CutLineEqual(equal_, line, pieces_);
    } else {
      CutLine(options_.sedSubLineLength, options_.BreakMode, options_.cbFromTextEnd, line, pieces_);
    }
    if (pieces_.empty()) pieces_.Add(line);  // nothing to cut at: the line stays

    LogList& log = context_.log();
    if (static_cast<long long>(pieces_.size()) > options_.sedSubLineCount) {
      entry_.assign(" = ");
      AppendNumber(entry_, static_cast<long long>(pieces_.size()));
      entry_.append(" lines");
      log.Add(group, entry_);
    }
    if (HasLeadingSpace(pieces_.front())) log.Add(group, " = Space is a First Symbol of Subtitle!");
    if (HasDialogDash(pieces_.front())) log.Add(group, " = dialog");
    for (const std::string_view piece : pieces_)
      context_.WriteLine(piece);
  }

 private:
  OperationContext& context_;
  const ProcessingOptions& options_;
  const EqualCutOptions equal_;
  std::optional<TypesetCutter> typeset_;  // with the Russian typography rules
  LineList pieces_;
  std::string entry_;
};

// Groups of lines up to the empty line that closes each; an empty line where a group
// could begin is logged.
class LineCutStage final : public LineStage {
 public:
  explicit LineCutStage(OperationContext& context) : LineStage(context), cutter_(context) {}

  void Line(std::string_view line) override {
    if (!inGroup_) {
      ++group_;  // groups, and empty lines where a group could begin
      if (line.empty()) {
        context_.log().Add(group_, " = Null line!!!");
        context_.WriteLine(line);
        return;
      }
      inGroup_ = true;
    } else if (line.empty()) {
      context_.WriteLine(line);
      inGroup_ = false;
      return;
    }
    cutter_.Handle(line, group_);
  }

 private:
  LineCutter cutter_;
  long long group_ = 0;
  bool inGroup_ = false;
};

}  // namespace

OperationStep TextLineCutStep(const ProcessingOptions& options) {
  OperationTraits traits = kTextLineCutTraits;
  traits.savesLog = options.WriteLogOnSetLength;
  return StepOf<LineCutStage>(traits);
}

OperationOutcome TextLineCut(const OperationCall& call, const ProcessingOptions& options,
                             OperationHost& host) {
  return RunOperation(TextLineCutStep(options), call, options, host);
}

}  // namespace kestro
