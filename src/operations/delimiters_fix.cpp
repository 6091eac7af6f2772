#include "operations/delimiters_fix.hpp"

#include <string>

#include "text/delimiters.hpp"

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
        excludeMode_(options.FixDelimitersMode) {}

  [[nodiscard]] std::string Fix(std::string_view line) const {
    switch (mode_) {
      case FixMode::kAddAfter:
        return AddSpace(line);
      case FixMode::kDeleteBefore:
        return DeleteSpaceBeforeDelimiters(line, delimiters_);
      case FixMode::kFixAround:
        break;
    }
    return DeleteSpaceBeforeDelimiters(AddSpace(line), delimiters_);
  }

 private:
  [[nodiscard]] std::string AddSpace(std::string_view line) const {
    if (useExclude_) {
      return AddSpaceAfterDelimitersExcluding(line, delimiters_, exclusions_, excludeMode_);
    }
    return AddSpaceAfterDelimiters(line, delimiters_);
  }

  FixMode mode_;
  ByteSet delimiters_;
  ByteSet exclusions_;
  bool useExclude_;
  int excludeMode_;
};

}  // namespace

OperationOutcome TextDelimitersFix(const OperationCall& call, FixMode mode,
                                   const ProcessingOptions& options, OperationHost& host) {
  OperationTraits traits;
  traits.logExtension = "fix";
  traits.logMask = "*.fix";
  traits.nothingLoggedMessage = "Null Fix-length-file";
  traits.needsFixDelimiters = true;
  traits.removesOutputWhenNothingLogged = true;

  return RunOperation(traits, call, options, host, [mode](OperationContext& context) {
    const std::string_view logText = LogText(mode);
    const LineFixer fixer(mode, context.options());
    long long number = 0;
    ForEachLine(context, [&](std::string_view line) {
      ++number;
      if (line.empty() || line == " ") {
        context.WriteLine(line);
        return;
      }
      const std::string fixed = fixer.Fix(line);
      if (fixed != line) context.log().Add(std::to_string(number) + std::string(logText));
      context.WriteLine(fixed);
    });

    LogList& log = context.log();
    if (log.size() >= 2) {
      const std::string summary = ">> " + std::to_string(log.size()) + " Fixed Strings";
      log.Add(kSeparator);
      log.Add(summary);
      context.host().SetStatusText(summary);
    }
  });
}

}  // namespace kestro
