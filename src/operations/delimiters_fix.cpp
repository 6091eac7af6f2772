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

  // The fixed line, valid until the next call.
  std::string_view Fix(std::string_view line) {
    switch (mode_) {
      case FixMode::kAddAfter:
        AddSpace(line, added_);
        return added_;
      case FixMode::kDeleteBefore:
        DeleteSpaceBeforeDelimitersInto(line, delimiters_, deleted_);
        return deleted_;
      case FixMode::kFixAround:
        break;
    }
    AddSpace(line, added_);
    DeleteSpaceBeforeDelimitersInto(added_, delimiters_, deleted_);
    return deleted_;
  }

 private:
  void AddSpace(std::string_view line, std::string& out) const {
    if (useExclude_) {
      AddSpaceAfterDelimitersExcludingInto(line, delimiters_, exclusions_, excludeMode_, out);
    } else {
      AddSpaceAfterDelimitersInto(line, delimiters_, out);
    }
  }

  FixMode mode_;
  ByteSet delimiters_;
  ByteSet exclusions_;
  bool useExclude_;
  int excludeMode_;
  std::string added_;
  std::string deleted_;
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
    LineFixer fixer(mode, context.options());
    ForEachTextLine(context, [&](std::string_view line, long long number) {
      const std::string_view fixed = fixer.Fix(line);
      if (fixed != line) context.log().Add(number, logText);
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
