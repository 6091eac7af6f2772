// The frame that every subtitle operation runs in: guards, set-up, the extension gate, the
// line loop's files and the end with the log. An operation adds only its line handling.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "operations/log_list.hpp"
#include "operations/operation_host.hpp"
#include "operations/processing_options.hpp"
#include "platform/text_file.hpp"
#include "text/byte_pairs.hpp"
#include "text/byte_search.hpp"

namespace kestro {

inline constexpr std::string_view kNotSetDelimitersMessage = "Not Set Delimiters!!!";
// The reason told for an input whose extension the operations do not take.
inline constexpr std::string_view kUnsupportedInputReason = "not a .txt file";

struct OperationCall {
  std::string inputPath;
  std::string outputPath;  // ignored by an operation that writes no output
  bool interactive = false;
};

// The extension of every output file: film.txt gives film.out.
inline constexpr std::string_view kOutputExtension = "out";

// What sets one operation apart within the frame.
struct OperationTraits {
  std::string_view logExtension;          // "full": the log is the input path with it
  std::string_view nothingLoggedMessage;  // shown, when interactive, for an empty log
  bool writesOutput = true;
  bool needsFixDelimiters = false;  // stops at once when edDelimitersFix is empty
  bool savesLog = true;
  bool removesOutputWhenNothingLogged = false;
  bool removesEarlierLog = false;  // an earlier log goes even when no new one follows
};

// One running operation as its line handling sees it.
class OperationContext {
 public:
  OperationContext(const ProcessingOptions& options, OperationHost& host, bool interactive,
                   TextFileReader& input, TextFileWriter* output, LogList& log)
      : options_(options),
        host_(host),
        interactive_(interactive),
        input_(input),
        output_(output),
        log_(log) {}

  [[nodiscard]] const ProcessingOptions& options() const noexcept { return options_; }
  [[nodiscard]] OperationHost& host() noexcept { return host_; }
  [[nodiscard]] bool interactive() const noexcept { return interactive_; }
  [[nodiscard]] LogList& log() noexcept { return log_; }

  // The next input line, valid until the next read: copy what must outlive it.
  [[nodiscard]] std::string_view ReadLine() { return input_.ReadLine(); }
  [[nodiscard]] bool AtEnd() { return input_.AtEnd(); }
  // See TextFileReader::ReadUnchangedLines.
  [[nodiscard]] std::string_view ReadUnchangedLines(const BytePairFinder& changing) {
    return input_.ReadUnchangedLines(changing);
  }
  // Writes `line` and CR LF to the output; operations without one write nothing.
  void WriteLine(std::string_view line) {
    if (output_ != nullptr) output_->WriteLine(line);
  }
  // Writes part of a line, for lines built piece by piece; EndLine() ends the line.
  void Write(std::string_view part) {
    if (output_ != nullptr) output_->WriteRaw(part);
  }
  void EndLine() { WriteLine({}); }
  void Yield() { host_.Yield(input_.BytesConsumed(), input_.FileSize()); }

 private:
  const ProcessingOptions& options_;
  OperationHost& host_;
  bool interactive_;
  TextFileReader& input_;
  TextFileWriter* output_;
  LogList& log_;
};

using LineHandling = std::function<void(OperationContext&)>;

// The guards in their order: an empty edDelimitersFix (only with `needsFixDelimiters`), an
// empty output path, an existing output, equal paths, "*" in the input path, a missing
// input. The operations without output check only the last two. False stops the call; a
// stop without a message tells its reason to the host as a notice.
bool OperationPreamble(const OperationTraits& traits, const OperationCall& call,
                       const ProcessingOptions& options, OperationHost& host);

// Runs one operation: the guards, the set-up, the extension gate ("txt" in any case), then
// `handleLines` over the open files, then the end with the log. The output and the log
// appear under their names only when complete: a file or system error (FileError), or a
// kill, leaves neither, and the input is never written to.
OperationOutcome RunOperation(const OperationTraits& traits, const OperationCall& call,
                              const ProcessingOptions& options, OperationHost& host,
                              const LineHandling& handleLines);

// The log path of an input: its extension replaced by `logExtension`.
[[nodiscard]] std::string LogPathFor(std::string_view inputPath, std::string_view logExtension);
// The output path of an input: its extension replaced by kOutputExtension.
[[nodiscard]] std::string OutputPathFor(std::string_view inputPath);
// Whether the operations take the input: its extension is "txt" in any letter case.
[[nodiscard]] bool HasSupportedExtension(std::string_view inputPath);
// The mask of the files with `extension`: "len" gives "*.len".
[[nodiscard]] std::string MaskFor(std::string_view extension);

// The plain line loop: read a line, yield, handle it (as a std::string_view valid for that
// call); again until the input is exhausted after a line. An empty input is seen as one
// empty line.
template <typename HandleLine>
void ForEachLine(OperationContext& context, HandleLine&& handleLine) {
  do {
    const std::string_view line = context.ReadLine();
    context.Yield();
    handleLine(line);
  } while (!context.AtEnd());
}

// The plain loop for operations that treat each line by itself: blank lines (empty, or one
// space) are written unchanged and only counted; every other line goes to `handleLine`
// with its 1-based number, blank lines included in the count.
template <typename HandleLine>
void ForEachTextLine(OperationContext& context, HandleLine&& handleLine) {
  long long number = 0;
  ForEachLine(context, [&](std::string_view line) {
    ++number;
    if (line.empty() || line == " ") {
      context.WriteLine(line);
      return;
    }
    handleLine(line, number);
  });
}

// The number of the last line of `lines` (whole lines, each ending in CR LF, the last one
// numbered `lastNumber`) that is not blank; 0 when all are.
[[nodiscard]] long long LastTextLineNumber(std::string_view lines, long long lastNumber);

// ForEachTextLine for an operation that changes only lines holding a pair of `changing`
// (see BytePairSet): runs of other lines that end in CR LF are copied whole and counted,
// never handled one by one; the output is the same. After each run, `passOver` gets the
// number of its last line that is not blank (0 when it has none).
template <typename HandleLine, typename PassOver>
void ForEachTextLine(OperationContext& context, const BytePairSet& changing,
                     HandleLine&& handleLine, PassOver&& passOver) {
  BytePairSet withLineEnds = changing;
  withLineEnds.AddLoneCarriageReturns();
  const BytePairFinder handled(withLineEnds);
  long long number = 0;
  do {
    const std::string_view unchanged = context.ReadUnchangedLines(handled);
    if (!unchanged.empty()) {
      context.Write(unchanged);
      number += static_cast<long long>(CountByte(unchanged, '\r'));
      passOver(LastTextLineNumber(unchanged, number));
      context.Yield();
      continue;
    }
    const std::string_view line = context.ReadLine();
    context.Yield();
    ++number;
    if (line.empty() || line == " ") {
      context.WriteLine(line);
      continue;
    }
    handleLine(line, number);
  } while (!context.AtEnd());
}

template <typename HandleLine>
void ForEachTextLine(OperationContext& context, const BytePairSet& changing,
                     HandleLine&& handleLine) {
  ForEachTextLine(context, changing, handleLine, [](long long) {});
}

}  // namespace kestro
