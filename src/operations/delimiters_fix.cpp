#include "operations/delimiters_fix.hpp"

#include <string>

#include "text/byte_pairs.hpp"
#include "text/delimiters.hpp"
#include "text/kept_spans.hpp"

namespace kestro {
namespace {

constexpr std::string_view kSeparator = "====================================================";

std::string_view LogText(FixMode mode) {
  switch (mode) {
    case FixMode::kAddAfter:
      return " = Add Space After Delimiters";
    case FixMode::kDeleteBefore:
      return " = Del Space Before Delimiters";
    case FixMode::kFixAround:
      break;
  }
  return " = Fix Space Around Delimiters";
}

// The spacing of one run, with its byte sets built once.
class LineFixer {
 public:
  LineFixer(FixMode mode, const ProcessingOptions& options)
      : mode_(mode),
        delimiters_(options.edDelimitersFix),
        exclusions_(options.edExcludeFix),
        useExclude_(options.cbUseExclude),
        excludeMode_(options.FixDelimitersMode),
        typography_(options.RussianTypography),
        changing_(ChangingPairs()) {}

  // The pairs of neighbouring bytes that a fix can change; no other line changes.
  [[nodiscard]] const BytePairSet& changing() const noexcept { return changing_; }

  // The fixed line, valid until the next call; `line` itself when the line holds nothing
  // to fix.
  std::string_view Fix(std::string_view line) {
    if (!changing_.AnyIn(line)) return line;
    switch (mode_) {
      case FixMode::kAddAfter:
        AddSpace(line, fixed_);
        return fixed_;
      case FixMode::kDeleteBefore:
        fixed_.assign(line);
        DeleteSpaceBeforeDelimitersInPlace(fixed_, delimiters_, Typography());
        return fixed_;
      case FixMode::kFixAround:
        break;
    }
    AddSpace(line, fixed_);
    DeleteSpaceBeforeDelimitersInPlace(fixed_, delimiters_, Typography());
    return fixed_;
  }

 private:
  void AddSpace(std::string_view line, std::string& out) {
    if (useExclude_) {
      AddSpaceAfterDelimitersExcludingInto(line, delimiters_, exclusions_, excludeMode_, out,
                                           Typography());
    } else {
      AddSpaceAfterDelimitersInto(line, delimiters_, out, Typography());
    }
  }

  KeptSpans* Typography() { return typography_ ? &kept_ : nullptr; }

  // The neighbouring bytes where a space may go in or out: a delimiter before a byte that
  // neither stops nor (without exclusions: another delimiter; with them: an excluded byte)
  // blocks a space, and a space before a stopping byte or a delimiter (the line end counts
  // as the byte after the last); deleting also drops a NUL that ends the line. The rules'
  // other exceptions, and those of typography, only keep lines as they are.
  [[nodiscard]] BytePairSet ChangingPairs() const {
    const ByteSet stops(" .\n\r");
    std::string delimiters;  // each byte once
    for (int a = 0; a < 256; ++a) {
      if (delimiters_.Contains(static_cast<char>(a))) delimiters.push_back(static_cast<char>(a));
    }
    BytePairSet pairs;
    for (int b = 0; b < 256; ++b) {
      const auto next = static_cast<char>(b);
      const bool stopsSpace = stops.Contains(next);
      const bool blocksSpace =
          useExclude_ ? exclusions_.Contains(next) : delimiters_.Contains(next);
      if (mode_ != FixMode::kDeleteBefore && !stopsSpace && !blocksSpace) {
        for (const char delimiter : delimiters)
          pairs.Add(delimiter, next);
      }
      if (mode_ != FixMode::kAddAfter && (stopsSpace || delimiters_.Contains(next))) {
        pairs.Add(' ', next);
      }
    }
    if (mode_ != FixMode::kAddAfter) pairs.Add('\0', BytePairSet::kLineEnd);
    return pairs;
  }

  FixMode mode_;
  ByteSet delimiters_;
  ByteSet exclusions_;
  bool useExclude_;
  DelimiterExcludeMode excludeMode_;
  bool typography_;
  KeptSpans kept_;
  BytePairSet changing_;
  std::string fixed_;
};

class FixStage final : public TextLineStage {
 public:
  FixStage(OperationContext& context, FixMode mode)
      : FixStage(context, mode, LineFixer(mode, context.options())) {}

  FixStage(OperationContext& context, FixMode mode, LineFixer fixer)
      : TextLineStage(context, fixer.changing()),
        logText_(LogText(mode)),
        fixer_(std::move(fixer)) {}

  void Finish() override {
    LogList& log = context_.log();
    if (log.size() >= 2) {
      const std::string summary = ">> " + std::to_string(log.size()) + " Fixed Strings";
      log.Add(kSeparator);
      log.Add(summary);
      context_.host().SetStatusText(summary);
    }
  }

 private:
  void HandleText(std::string_view line, long long number) override {
    const std::string_view fixed = fixer_.Fix(line);
    if (fixed.data() != line.data() && fixed != line) context_.log().Add(number, logText_);
    context_.WriteLine(fixed);
  }

  std::string_view logText_;
  LineFixer fixer_;
};

}  // namespace

OperationStep TextDelimitersFixStep(FixMode mode) {
  return StepOf<FixStage>(kTextDelimitersFixTraits, mode);
}

OperationOutcome TextDelimitersFix(const OperationCall& call, FixMode mode,
                                   const ProcessingOptions& options, OperationHost& host) {
  return RunOperation(TextDelimitersFixStep(mode), call, options, host);
}

}  // namespace kestro
