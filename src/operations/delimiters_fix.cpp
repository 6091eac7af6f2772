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

std::string AddSpaceStep(std::string_view line, const ProcessingOptions& options) {
  if (options.cbUseExclude) {
    return AddSpaceAfterDelimitersExcluding(line, options.edDelimitersFix, options.edExcludeFix,
                                            options.FixDelimitersMode);
  }
  return AddSpaceAfterDelimiters(line, options.edDelimitersFix);
}

std::string FixLine(std::string_view line, FixMode mode, const ProcessingOptions& options) {
  switch (mode) {
    case FixMode::kAddAfter:
      return AddSpaceStep(line, options);
    case FixMode::kDeleteBefore:
      return DeleteSpaceBeforeDelimiters(line, options.edDelimitersFix);
    case FixMode::kFixAround:
      break;
  }
  return DeleteSpaceBeforeDelimiters(AddSpaceStep(line, options), options.edDelimitersFix);
}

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
    long long number = 0;
    ForEachLine(context, [&](std::string_view line) {
      ++number;
      if (line.empty() || line == " ") {
        context.WriteLine(line);
        return;
      }
      const std::string fixed = FixLine(line, mode, context.options());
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
