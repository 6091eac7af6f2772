#include "operations/subtitles_correction.hpp"

#include <string>

#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro {
namespace {

constexpr char kEnDash = '\x96';

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The corrections of one line, logging each step that changed it.
class LineCorrector {
 public:
  LineCorrector(OperationContext& context, long long number)
      : context_(context), number_(std::to_string(number)), next_(std::to_string(number + 1)) {}

  std::string Correct(std::string_view line) {
    const ProcessingOptions& options = context_.options();
    // Each step runs only where it can change something, which is also how its change is
    // told: a replacement changes the line exactly when the byte occurs.
    std::string text(line);
    if (Holds(text, '\0')) {
      text = RemoveChar(text, '\0');
      Log(next_, " = Symbol-Code '0' Deleted!!!");
    }
    std::string trimmed = TrimInsideTags(text, ' ');
    if (trimmed != text) {
      text = std::move(trimmed);
      Log(next_, " = Symbol-Code '32' Deleted!!!");
    }
    if (Holds(text, kEnDash)) {
      text = ReplaceChar(kEnDash, '-', text);
      Log(number_, " = Change Tire-Symbol!");
    }
    if (text.find("  ") != std::string::npos) {
      text = CollapseSpaces(text);
      Log(number_, " = Remove Double Spaces!");
    }
    if (options.CaseCorrection && LowerCapitalsAfterJoiners(text)) {
      Log(number_, " = Correction String Case!");
    }
    if (options.ChangeYo) {
      Replace('\xA8', '\xC5', text, " = Change 'YO' letter!");  // Ё -> Е
      Replace('\xB8', '\xE5', text, " = Change 'yo' letter!");  // ё -> е
    }
    if (options.ChangeApostroph) {
      Replace('<', '"', text, " = Change Begin-Apostroph!");
      Replace('>', '"', text, " = Change End-Apostroph");
    }
    return text;
  }

 private:
  void Replace(char from, char to, std::string& text, std::string_view entry) {
    if (!Holds(text, from)) return;
    text = ReplaceChar(from, to, text);
    Log(number_, entry);
  }

  void Log(const std::string& number, std::string_view entry) {
    context_.log().Add(number + std::string(entry));
  }

  OperationContext& context_;
  const std::string number_;
  const std::string next_;  // the symbol-code entries carry the number after the line's
};

}  // namespace

OperationOutcome SubtitlesCorrection(const OperationCall& call, const ProcessingOptions& options,
                                     OperationHost& host) {
  OperationTraits traits;
  traits.logExtension = "corr";
  traits.logMask = "*.corr";
  traits.nothingLoggedMessage = "No Need Corrections!";
  traits.removesOutputWhenNothingLogged = true;

  return RunOperation(traits, call, options, host, [](OperationContext& context) {
    long long number = 0;
    ForEachLine(context, [&](std::string_view line) {
      ++number;
      if (line.empty() || line == " ") {
        context.WriteLine(line);
        return;
      }
      if (context.interactive()) {
        context.host().SetStatusText("Line Number = " + std::to_string(number));
      }
      context.WriteLine(LineCorrector(context, number).Correct(line));
    });
  });
}

}  // namespace kestro
