#include "operations/length_warnings.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "operations/cue_timing.hpp"
#include "operations/subtitle_lines.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::array<std::string_view, 4> kRemovedTags = {"<i>", "</i>", "<b>", "</b>"};

// The line without the four angle-bracket tags, removed in this order in any case; brace
// tags stay and count as text. The line itself when it holds no "<", else in `buffer`.
std::string_view WithoutTags(std::string_view line, std::string& buffer) {
  if (line.find('<') == std::string_view::npos) return line;
  buffer.assign(line);
  for (const std::string_view tag : kRemovedTags)
    buffer = ReplaceText(tag, "", buffer, true);
  return buffer;
}

// One log entry as it is written: the block's label, then texts and numbers, straight into
// the log, so a long label is never copied for it.
class Entry {
 public:
  Entry(LogList& log, std::string_view label) : log_(log) { log_.Append(label); }
  Entry& operator<<(std::string_view part) {
    log_.Append(part);
    return *this;
  }
  Entry& operator<<(long long number) {
    log_.Append(number);
    return *this;
  }
  void End() const { log_.EndEntry(); }

 private:
  LogList& log_;
};

// ceil(a / b) for either sign, 0 when b is 0, in 64 bits: block sums may exceed int.
long long CeilDivide(long long a, long long b) {
  if (b == 0) return 0;
  long long quotient = a / b;
  if (quotient * b != a && ((a < 0) == (b < 0))) ++quotient;
  return quotient;
}

// Blocks: a header line, then text lines up to an empty line or the end of input.
class BlockTester final : public LineStage {
 public:
  explicit BlockTester(OperationContext& context)
      : LineStage(context), options_(context.options()), timing_(options_) {}

  void Line(std::string_view line) override {
    if (!inBlock_) {
      StartBlock(line);
    } else if (line.empty()) {
      EndBlock();
    } else {
      TestLine(line);
    }
  }

  void Finish() override {
    // A block still open ends with the input; one without lines reads an empty line there.
    if (inBlock_) EndBlock();
    if (errors_ > 0) {
      const std::string summary = ">>> " + std::to_string(errors_) + " Wrong Subtitles";
      context_.log().Add(std::string(52, '='));
      context_.log().Add(summary);
      context_.host().SetStatusText(summary);
    }
  }

 private:
  void StartBlock(std::string_view header) {
    label_.assign(header);
    lines_ = 0;
    total_ = 0;
    dialog_ = false;
    shortest_ = longest_ = 1;
    inBlock_ = true;
  }

  void EndBlock() {
    if (lines_ == 0) Add(Begin() << " = Null line!!!");
    TestTotals();
    if (const Cue* cue = context_.cue()) TestTimes(*cue);
    inBlock_ = false;
  }

  void TestTimes(const Cue& cue) {
    timing_.Check(cue, total_, findings_);
    for (const TimingFinding& finding : findings_) {
      Entry entry = Begin() << " = " << finding.text;
      if (finding.error) {
        AddError(entry);
      } else {
        Add(entry);
      }
    }
  }

  void TestLine(std::string_view line) {
    ++lines_;
    if (HasLeadingSpace(line)) AddError(Begin() << " = >>> Space is a First Symbol of Subtitle!");
    const std::string_view text = WithoutTags(line, withoutTags_);
    if (options_.cbTAGtest && text != line) {
      Add(Begin() << " = TAG(s) present in Subtitle");
      if (text.empty() || text == " ") {
        Add(Begin() << " = ERROR: line " << lines_ << " contain Only TAG(s)");
      }
    }
    const auto length = static_cast<long long>(text.size());
    total_ += length;
    if (length > options_.sedSubLineLength) {
      AddError(Begin() << " = >>> " << lines_ << " line: " << length << " symbols contain");
    }
    if (options_.CheckPixelTextWidthMax) {
      const int width = options_.MeasureTextWidth(text);
      if (width > options_.PixelTextWidthMax) {
        AddError(Begin() << " = >>> " << lines_ << " line: " << static_cast<long long>(width)
                         << " pixels width");
      }
    }
    if (text.empty()) {
      Add(Begin() << " = ERROR: line " << lines_ << " is Null");
    } else if (HasDialogDash(text)) {
      dialog_ = true;
    }
    LetterCounts counts;
    if (CountLetterCases(text, counts)) {
      Add(Begin() << " = " << lines_ << " line: " << static_cast<long long>(counts.upperLatin)
                  << "/" << static_cast<long long>(counts.upperCyrillic) << " Upper symbols vs. "
                  << static_cast<long long>(counts.lowerLatin) << "/"
                  << static_cast<long long>(counts.lowerCyrillic) << " Lower symbols contain");
    }
    if (options_.CheckLineLengthDisbalance) {
      shortest_ = lines_ == 1 ? length : std::min(shortest_, length);
      longest_ = lines_ == 1 ? length : std::max(longest_, length);
    }
  }

  void TestTotals() {
    if (lines_ > options_.sedSubLineCount) {
      if (dialog_) {
        AddError(Begin() << " = >>> " << lines_ << " lines [with Dialog] [" << lines_ << " lines]");
      } else {
        AddError(Begin() << " = >>> " << lines_ << " lines");
      }
    }
    // 0 (or less) sets no limit.
    if (options_.SubtitleFullLength > 0 && total_ > options_.SubtitleFullLength) {
      AddError(Begin() << " = >>> Subtitle Full Length is " << total_ << " > "
                       << static_cast<long long>(options_.SubtitleFullLength));
    }
    if (options_.CheckSubCntLinesMoreThatTruncCntSymbols && !dialog_) {
      // The lines the block's text needs when its lines are joined with single spaces.
      const long long needed = CeilDivide(lines_ + total_ - 1, options_.sedSubLineLength);
      if (needed < lines_)
        Add(Begin() << " = Subtitle Count Lines is " << lines_ << " > " << needed);
    }
    if (!options_.CheckLineLengthDisbalance) return;
    if (shortest_ == 0) {
      Add(Begin() << " = Subtitle Disbalance: Division by Zero!");
      return;
    }
    const long long disbalance = longest_ / shortest_;
    if (disbalance < options_.LineLengthDisbalance) return;
    if (!dialog_) {
      Add(Begin() << " = Subtitle Disbalance is: " << disbalance);
    } else if (!options_.DisbalanceExcludeDialog && lines_ <= options_.sedSubLineCount) {
      Add(Begin() << " = Subtitle Disbalance is: " << disbalance << " [with Dialog] [" << lines_
                  << " lines]");
    }
  }

  Entry Begin() { return {context_.log(), label_}; }
  static void Add(const Entry& entry) { entry.End(); }
  void AddError(Entry& entry) {
    (entry << kErrorEntryEnd).End();
    ++errors_;
  }

  const ProcessingOptions& options_;
  CueTimingChecks timing_;
  std::vector<TimingFinding> findings_;
  std::string label_;  // the header line, which opens every entry of its block
  std::string withoutTags_;
  long long lines_ = 0;
  long long total_ = 0;
  bool dialog_ = false;
  long long shortest_ = 1;
  long long longest_ = 1;
  long long errors_ = 0;
  bool inBlock_ = false;
};

}  // namespace

OperationStep TextLineTestStep() {
  return StepOf<BlockTester>(kTextLineTestTraits);
}

OperationOutcome TextLineTest(const OperationCall& call, const ProcessingOptions& options,
                              OperationHost& host) {
  return RunOperation(TextLineTestStep(), call, options, host);
}

}  // namespace kestro
