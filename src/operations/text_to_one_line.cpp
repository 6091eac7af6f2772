#include "operations/text_to_one_line.hpp"

#include <optional>
#include <string>
#include <vector>

#include "text/byte_search.hpp"
#include "text/delimiters.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// The clean-up of each line: spaces after delimiters when asked, runs of spaces made single,
// no spaces at the ends.
class LineCleaner {
 public:
  explicit LineCleaner(const ProcessingOptions& options)
      : addSpaces_(options.cbLineAddSpaceAfterDelimiters && !options.edDelimiters.empty()),
        useExclude_(options.cbUseExclude),
        excludeMode_(options.FixDelimitersMode),
        typography_(options.RussianTypography),
        delimiters_(options.edDelimiters),
        exclusions_(options.edExcludeFix) {}

  // The cleaned line, in `buffer` or, when cleaning changes nothing, the line itself.
  [[nodiscard]] std::string_view Clean(std::string_view line, std::string& buffer) const {
    if (!addSpaces_) {
      const bool clean = FindPair(line, ' ', ' ') == std::string_view::npos &&
                         (line.empty() || (line.front() != ' ' && line.back() != ' '));
      if (clean) return line;
      buffer.assign(line);
    } else if (useExclude_) {
      AddSpaceAfterDelimitersExcludingInto(line, delimiters_, exclusions_, excludeMode_, buffer,
                                           Typography());
    } else {
      AddSpaceAfterDelimitersInto(line, delimiters_, buffer, Typography());
    }
    // In place: a line as long as the file costs no second copy.
    CollapseSpacesInPlace(buffer);
    TrimCharInPlace(buffer, ' ');
    return buffer;
  }

 private:
  KeptSpans* Typography() const { return typography_ ? &kept_ : nullptr; }

  bool addSpaces_;
  bool useExclude_;
  DelimiterExcludeMode excludeMode_;
  bool typography_;
  ByteSet delimiters_;
  ByteSet exclusions_;
  mutable KeptSpans kept_;  // scratch of the line at hand
};

bool StartsParagraph(std::string_view line, const ProcessingOptions& options) {
  const char first = line.front();
  return first == ' ' || first == '-' || first == '*' || (options.cbFirstNumber && IsDigit(first));
}

// The paragraph being joined, written straight to the output part by part, so a paragraph
// as long as the whole file costs no more memory than its longest line.
class Paragraph {
 public:
  explicit Paragraph(OperationContext& context) : context_(context) {}

  void Add(std::string_view part) {
    if (open_) context_.Write(" ");
    context_.Write(part);
    open_ = true;
  }

  // Ends the joined line, and writes an empty line after it when asked; nothing at all when
  // the paragraph holds no part.
  void Flush(bool closingEmptyLine) {
    if (!open_) return;
    context_.EndLine();
    if (closingEmptyLine) context_.EndLine();
    open_ = false;
  }

 private:
  OperationContext& context_;
  bool open_ = false;
};

// Joins the paragraphs of the lines it is fed; with a shape to keep, a subtitle of that
// shape keeps its lines.
class OneLineStage final : public LineStage {
 public:
  explicit OneLineStage(OperationContext& context, std::optional<SubtitleShape> keep = {})
      : LineStage(context),
        options_(context.options()),
        cleaner_(options_),
        paragraph_(context),
        keep_(keep),
        limited_(options_.SubtitleFullLength > 0),  // 0 (or less) sets no limit
        limit_(" > " + std::to_string(options_.SubtitleFullLength)) {}

  void Line(std::string_view line) override {
    ++number_;
    if (line.empty() || line == " ") {
      EndSubtitle();
      paragraph_.Flush(/*closingEmptyLine=*/true);
      return;
    }
    const bool starts = StartsParagraph(line, options_);
    const std::string_view cleaned = cleaner_.Clean(line, buffer_);
    const auto length = static_cast<long long>(cleaned.size());
    if (limited_ && length > options_.SubtitleFullLength) {
      context_.log().AddParts(number_, std::string_view(" = Subtitle Full Length is "), length,
                              std::string_view(limit_));
    }
    if (keep_ && !joining_) {
      if (length <= keep_->maxLength && static_cast<int>(held_.size()) < keep_->maxLines) {
        held_.push_back({std::string(cleaned), starts});
        return;
      }
      // Not of the shape: the subtitle is joined after all, from its first line on.
      joining_ = true;
      for (const HeldLine& held : held_)
        Join(held.text, held.startsParagraph);
      held_.clear();
    }
    Join(cleaned, starts);
  }

  void Finish() override {
    EndSubtitle();
    paragraph_.Flush(/*closingEmptyLine=*/true);
  }

 private:
  struct HeldLine {
    std::string text;
    bool startsParagraph;
  };

  void Join(std::string_view cleaned, bool startsParagraph) {
    if (startsParagraph) paragraph_.Flush(/*closingEmptyLine=*/false);
    paragraph_.Add(cleaned);
  }

  // At a blank line or the end: a subtitle held whole is written line for line, with the one
  // empty line that follows a joined subtitle too.
  void EndSubtitle() {
    joining_ = false;
    if (held_.empty()) return;
    for (const HeldLine& held : held_) {
      paragraph_.Add(held.text);
      paragraph_.Flush(/*closingEmptyLine=*/false);
    }
    held_.clear();
    context_.EndLine();
  }

  const ProcessingOptions& options_;
  const LineCleaner cleaner_;
  Paragraph paragraph_;
  std::optional<SubtitleShape> keep_;
  std::vector<HeldLine> held_;  // the lines of a subtitle that has the shape so far
  bool joining_ = false;        // the subtitle read is not of the shape
  bool limited_;
  std::string limit_;
  std::string buffer_;
  long long number_ = 0;
};

}  // namespace

OperationStep TextToOneLineStep() {
  return StepOf<OneLineStage>(kTextToOneLineTraits);
}

OperationStep TextToOneLineStep(SubtitleShape keep) {
  return StepOf<OneLineStage>(kTextToOneLineTraits, std::optional<SubtitleShape>(keep));
}

OperationOutcome TextToOneLine(const OperationCall& call, const ProcessingOptions& options,
                               OperationHost& host) {
  return RunOperation(TextToOneLineStep(), call, options, host);
}

}  // namespace kestro
