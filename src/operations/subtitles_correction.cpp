#include "operations/subtitles_correction.hpp"

#include <optional>
#include <string>

#include "spelling/yo_restoration.hpp"
#include "text/byte_pairs.hpp"
#include "text/byte_search.hpp"
#include "text/dashes.hpp"
#include "text/russian_typography.hpp"
#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro {
namespace {

using typography::kEnDash;
constexpr std::string_view kDashEntry = " = Change Tire-Symbol!";

bool Holds(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// Whether TrimInsideTags could change `line`: only a space at an end, or a tag there.
bool MayTrim(std::string_view line) {
  return line.front() == ' ' || line.back() == ' ' || line.front() == '<' || line.back() == '>';
}

// Whether the ё restoration runs: ChangeYo, which takes ё out, outweighs it.
bool RestoresYo(const ProcessingOptions& options) {
  return options.RestoreYo && !options.ChangeYo;
}

// A capital after a joiner, which the case correction may lower: "Сан-Диего", "=Слово".
void AddCapitalsAfterJoiners(BytePairSet& pairs) {
  for (const char joiner : {'\'', '"', '=', '-'}) {
    for (int b = 0; b < 256; ++b) {
      const auto c = static_cast<char>(b);
      if (IsLatinCapital(c) || IsCyrillicCapital(c)) pairs.Add(joiner, c);
    }
  }
}

BytePairSet CapitalsAfterJoiners() {
  BytePairSet pairs;
  AddCapitalsAfterJoiners(pairs);
  return pairs;
}

// The pairs of neighbouring bytes (see BytePairSet) without which no step changes a line:
// the bytes some step replaces or removes, two spaces, a space or a tag at an end, and,
// with the case correction, a capital after a joiner. Russian typography changes only a
// dash that stands alone, so a space or the line's end follows it (a space before it would
// also let through every " -->" of a file with times); the ё restoration only a word with е.
BytePairSet ChangingPairs(const ProcessingOptions& options) {
  BytePairSet pairs;
  std::string replaced = {'\0'};
  if (options.RussianTypography) {
    for (const char dash : {'-', kEnDash}) {
      pairs.Add(dash, ' ');
      pairs.Add(dash, BytePairSet::kLineEnd);
    }
  } else {
    replaced += kEnDash;
  }
  if (options.ChangeYo) replaced += "\xA8\xB8";
  if (RestoresYo(options)) replaced += "\xC5\xE5";  // Е, е
  if (options.ChangeApostroph) replaced += "<>";
  for (const char c : replaced)
    pairs.AddFirst(c);
  pairs.Add(' ', ' ');
  for (const char end : {' ', '<'})
    pairs.Add(BytePairSet::kLineStart, end);
  for (const char end : {' ', '>'})
    pairs.Add(end, BytePairSet::kLineEnd);
  if (options.CaseCorrection) AddCapitalsAfterJoiners(pairs);
  return pairs;
}

// The corrections of the lines of one run, logging each step that changed a line. Its
// buffers serve every line.
class LineCorrector {
 public:
  explicit LineCorrector(OperationContext& context)
      : context_(context),
        changing_(ChangingPairs(context.options())),
        capitalsAfterJoiners_(CapitalsAfterJoiners()) {
    if (RestoresYo(context.options())) restorer_.emplace(context.options().LoadYoDictionary());
  }

  // The words of the run whose ё was restored, and those it was only suggested for.
  [[nodiscard]] long long restored() const noexcept { return restored_; }
  [[nodiscard]] long long suggested() const noexcept { return suggested_; }
  [[nodiscard]] bool restoresYo() const noexcept { return restorer_.has_value(); }

  // The corrected text of the non-blank line `line`, number `number`; `line` itself when
  // no step can change it.
  std::string_view Correct(std::string_view line, long long number) {
    if (!changing_.AnyIn(line)) return line;
    const ProcessingOptions& options = context_.options();
    number_ = number;
    // Each step runs only where it can change something, which is also how its change is
    // told: a replacement changes the line exactly when the byte occurs.
    text_.assign(line);
    if (Holds(text_, '\0')) {
      std::erase(text_, '\0');
      Log(number + 1, " = Symbol-Code '0' Deleted!!!");  // these two carry the next number
    }
    if (!text_.empty() && MayTrim(text_)) {
      // Trimming only ever drops bytes: a change shows in the length.
      const std::size_t before = text_.size();
      TrimInsideTagsInPlace(text_, ' ');
      if (text_.size() != before) Log(number + 1, " = Symbol-Code '32' Deleted!!!");
    }
    if (options.RussianTypography) {
      if (TypesetDashes(text_)) Log(number, kDashEntry);
    } else {
      Replace(kEnDash, '-', kDashEntry);
    }
    if (FindPair(text_, ' ', ' ') != std::string_view::npos) {
      CollapseSpacesInPlace(text_);
      Log(number, " = Remove Double Spaces!");
    }
    const HyphenCapitals hyphen =
        options.RussianTypography ? HyphenCapitals::kKeepInNames : HyphenCapitals::kLower;
    // The line may have passed for another step: the case correction looks at every byte,
    // so it runs only where a capital follows a joiner.
    if (options.CaseCorrection && capitalsAfterJoiners_.FindIn(text_) != std::string_view::npos &&
        LowerCapitalsAfterJoiners(text_, hyphen)) {
      Log(number, " = Correction String Case!");
    }
    if (options.ChangeYo) {
      Replace('\xA8', '\xC5', " = Change 'YO' letter!");  // Ё -> Е
      Replace('\xB8', '\xE5', " = Change 'yo' letter!");  // ё -> е
    }
    if (options.ChangeApostroph) {
      Replace('<', '"', " = Change Begin-Apostroph!");
      Replace('>', '"', " = Change End-Apostroph");
    }
    if (restorer_) RestoreYo();
    return text_;
  }

 private:
  void Replace(char from, char to, std::string_view entry) {
    if (!Holds(text_, from)) return;
    for (char& c : text_) {
      if (c == from) c = to;
    }
    Log(number_, entry);
  }

  // Each word is an entry of its own: " = Restore 'yo' letter: еще -> ещё", or for a word the
  // table only suggests " = Maybe 'yo' letter: все -> всё ?".
  void RestoreYo() {
    for (const YoFinding& found : restorer_->Restore(text_)) {
      const bool restored = found.use == YoUse::kRestore;
      entry_.assign(restored ? " = Restore 'yo' letter: " : " = Maybe 'yo' letter: ");
      entry_.append(found.before).append(" -> ").append(found.after);
      if (!restored) entry_.append(" ?");
      Log(number_, entry_);
      ++(restored ? restored_ : suggested_);
    }
  }

  void Log(long long number, std::string_view text) { context_.log().Add(number, text); }

  OperationContext& context_;
  BytePairSet changing_;
  BytePairFinder capitalsAfterJoiners_;
  std::optional<YoRestorer> restorer_;
  long long number_ = 0;
  long long restored_ = 0;
  long long suggested_ = 0;
  std::string text_;
  std::string entry_;
};

class CorrectionStage final : public TextLineStage {
 public:
  explicit CorrectionStage(OperationContext& context)
      : TextLineStage(context, ChangingPairs(context.options())), corrector_(context) {}

  void Finish() override {
    if (!corrector_.restoresYo()) return;
    status_.assign(">> 'yo' letter restored in ");
    AppendNumber(status_, corrector_.restored());
    status_.append(" words, suggested in ");
    AppendNumber(status_, corrector_.suggested());
    context_.host().SetStatusText(status_);
  }

 private:
  void HandleText(std::string_view line, long long number) override {
    ShowLine(number);
    context_.WriteLine(corrector_.Correct(line, number));
  }
  void PassedOver(std::string_view lines, long long lastNumber) override {
    if (context_.interactive() && context_.cue() == nullptr) {
      ShowLine(LastTextLineNumber(lines, lastNumber));
    }
  }

  // Interactive runs show the number of every line that is not blank; in a subtitle file
  // with times, whose log names cues, the lines are those of the cues and show nothing.
  void ShowLine(long long number) {
    if (!context_.interactive() || number == 0 || context_.cue() != nullptr) return;
    status_.assign("Line Number = ");
    AppendNumber(status_, number);
    context_.host().SetStatusText(status_);
  }

  LineCorrector corrector_;
  std::string status_;
};

}  // namespace

OperationStep SubtitlesCorrectionStep() {
  return StepOf<CorrectionStage>(kSubtitlesCorrectionTraits);
}

OperationOutcome SubtitlesCorrection(const OperationCall& call, const ProcessingOptions& options,
                                     OperationHost& host) {
  return RunOperation(SubtitlesCorrectionStep(), call, options, host);
}

}  // namespace kestro
