#include "operations/frame.hpp"

#include <optional>

#include "operations/path_guards.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

void Tell(OperationHost& host, bool interactive, std::string_view message) {
  if (interactive) host.ShowMessage(message);
}

void FinishLog(const OperationTraits& traits, const OperationCall& call, LogList& log,
               OperationHost& host) {
  const std::string logPath = LogPathFor(call.inputPath, traits.logExtension);
  if (traits.removesEarlierLog) RemoveFile(logPath);
  if (!log.empty()) {
    if (traits.savesLog) {
      log.SaveTo(logPath);
      host.SelectOutExt(MaskFor(traits.logExtension));
    }
    return;
  }
  Tell(host, call.interactive, traits.nothingLoggedMessage);
}

}  // namespace

long long LastTextLineNumber(std::string_view lines, long long lastNumber) {
  std::size_t end = lines.size();  // just after the CR LF of the line looked at
  for (long long number = lastNumber; end >= 2; --number) {
    const std::size_t textEnd = end - 2;
    // The line starts after the CR LF before it; an LF alone is a byte of the line.
    std::size_t start = 0;
    for (std::size_t before = textEnd; before > 0;) {
      const std::size_t lf = lines.substr(0, before).rfind('\n');
      if (lf == std::string_view::npos) break;
      if (lf > 0 && lines[lf - 1] == '\r') {
        start = lf + 1;
        break;
      }
      before = lf;
    }
    const std::string_view line = lines.substr(start, textEnd - start);
    if (!line.empty() && line != " ") return number;
    end = start;
  }
  return 0;
}

std::string LogPathFor(std::string_view inputPath, std::string_view logExtension) {
  return ReplaceFileExt(inputPath, logExtension, 0);
}

std::string OutputPathFor(std::string_view inputPath) {
  return ReplaceFileExt(inputPath, kOutputExtension, 0);
}

bool HasSupportedExtension(std::string_view inputPath) {
  return FoldCase(ExtractExt(inputPath)) == "txt";
}

std::string MaskFor(std::string_view extension) {
  return "*." + std::string(extension);
}

bool OperationPreamble(const OperationTraits& traits, const OperationCall& call,
                       const ProcessingOptions& options, OperationHost& host) {
  if (traits.needsFixDelimiters && options.edDelimitersFix.empty()) {
    if (call.interactive) {
      host.ShowMessage(kNotSetDelimitersMessage);
    } else {
      host.Notice(call.inputPath, "no delimiters to fix (DelimitersFix is empty)");
    }
    return false;
  }
  if (!traits.writesOutput) return InputPathIsUsable(call.inputPath, nullptr, host);
  return OutputPathIsFree(call.outputPath, call.inputPath, call.interactive, host) &&
         InputPathIsUsable(call.inputPath, &call.outputPath, host);
}

OperationOutcome RunOperation(const OperationTraits& traits, const OperationCall& call,
                              const ProcessingOptions& options, OperationHost& host,
                              const LineHandling& handleLines) {
  if (!OperationPreamble(traits, call, options, host)) return OperationOutcome::kStoppedAtGuard;

  const std::string extension = ExtractExt(call.inputPath);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);

  TextFileReader input(call.inputPath);
  // Named only when complete, and never over a file that appeared since the guards looked;
  // until then, and when it is not kept, it lies in the folder without a name.
  std::optional<TextFileWriter> output;
  if (traits.writesOutput) output.emplace(call.outputPath, TextFileWriter::Mode::kCreateNew);

  // A long log is written beside where it will be saved, so saving only names it.
  const std::string logPath = LogPathFor(call.inputPath, traits.logExtension);
  LogList log(FolderOf(logPath));
  if (!traits.savesLog) log.CountOnly();
  const bool supported = HasSupportedExtension(call.inputPath);
  bool changedNothing = false;
  if (supported) {
    OperationContext context(options, host, call.interactive, input, output ? &*output : nullptr,
                             log);
    handleLines(context);
    // An operation that changed nothing keeps no output.
    changedNothing = output && traits.removesOutputWhenNothingLogged && log.empty();
    if (output && !changedNothing) output->Close();
  } else if (call.interactive) {
    host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
  } else {
    host.Notice(call.inputPath, kUnsupportedInputReason);
  }
  output.reset();  // dropped unless named above
  input.Close();

  FinishLog(traits, call, log, host);
  if (!supported) return OperationOutcome::kRejectedExtension;
  return changedNothing ? OperationOutcome::kNothingToChange : OperationOutcome::kCompleted;
}

}  // namespace kestro
