#include "operations/frame.hpp"

#include <optional>
#include <vector>

#include "operations/encoded_text.hpp"
#include "operations/path_guards.hpp"
#include "operations/thread_handoff.hpp"
#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "text/byte_search.hpp"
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

// The guard that belongs to an operation itself, not to its paths.
bool OwnGuardPasses(const OperationTraits& traits, const OperationCall& call,
                    const ProcessingOptions& options, OperationHost& host) {
  if (!traits.needsFixDelimiters || !options.edDelimitersFix.empty()) return true;
  if (call.interactive) {
    host.ShowMessage(kNotSetDelimitersMessage);
  } else {
    host.Notice(call.inputPath, "no delimiters to fix (DelimitersFix is empty)");
  }
  return false;
}

// One step of a run: its log, its context and its stage, writing to `output` (none: the
// step writes nothing).
struct RunningStep {
  RunningStep(const OperationStep& step, const OperationCall& call,
              const ProcessingOptions& options, OperationHost& host, ByteSink* output,
              const FileEncoding& encoding, const CueInProgress& progress)
      : traits(step.traits),
        log(FolderOf(LogPathFor(call.inputPath, traits.logExtension))),
        context(options, host, call.interactive, output, log, &progress) {
    // A long log is written beside where it will be saved, so saving only names it.
    if (!traits.savesLog) log.CountOnly();
    log.WriteIn(encoding);
    log.NameLinesBy(&progress.label);
    if (LogWatcher* watcher = host.Watcher(); watcher != nullptr && traits.savesLog) {
      log.WatchBy(watcher, call.inputPath, std::string(traits.logExtension));
    }
    stage = step.makeStage(context);
  }

  // An operation that changed nothing keeps no output.
  [[nodiscard]] bool ChangedNothing() const {
    return traits.removesOutputWhenNothingLogged && log.empty();
  }

  const OperationTraits& traits;
  LogList log;
  OperationContext context;
  std::unique_ptr<LineStage> stage;
};

// Keeps what is told on another thread, to tell it to the host afterwards on this one.
// Busy cursor and progress are the running thread's own affair.
class DeferredHost final : public OperationHost {
 public:
  // Log entries are no window action: they go to the watcher of `host` as they come.
  explicit DeferredHost(OperationHost& host) : watcher_(host.Watcher()) {}

  void ShowMessage(std::string_view text) override {
    Keep([text = std::string(text)](OperationHost& host) { host.ShowMessage(text); });
  }
  void SetBusy(bool) override {}
  void Yield(std::uint64_t, std::uint64_t) override {}
  void SetStatusText(std::string_view text) override {
    Keep([text = std::string(text)](OperationHost& host) { host.SetStatusText(text); });
  }
  void SelectOutExt(std::string_view mask) override {
    Keep([mask = std::string(mask)](OperationHost& host) { host.SelectOutExt(mask); });
  }
  void SetCurrentExtension(std::string_view extension) override {
    Keep([extension = std::string(extension)](OperationHost& host) {
      host.SetCurrentExtension(extension);
    });
  }
  void Notice(std::string_view path, std::string_view reason) override {
    Keep([path = std::string(path), reason = std::string(reason)](OperationHost& host) {
      host.Notice(path, reason);
    });
  }
  void TellEncoding(std::string_view path, std::string_view encoding) override {
    Keep([path = std::string(path), encoding = std::string(encoding)](OperationHost& host) {
      host.TellEncoding(path, encoding);
    });
  }
  void Warn(std::string_view path, std::string_view text) override {
    Keep([path = std::string(path), text = std::string(text)](OperationHost& host) {
      host.Warn(path, text);
    });
  }

  LogWatcher* Watcher() override { return watcher_; }

  void TellTo(OperationHost& host) {
    for (const auto& told : kept_)
      told(host);
    kept_.clear();
  }

 private:
  void Keep(std::function<void(OperationHost&)> told) { kept_.push_back(std::move(told)); }

  LogWatcher* watcher_;
  std::vector<std::function<void(OperationHost&)>> kept_;
};

// Where the text of a run goes: to the lines of its first step, or, in a timed subtitle
// file, through a CueRouter, the last step writing into `capture` and the router into
// `output`.
struct TextRoute {
  SubtitleFormat format = SubtitleFormat::kPlainText;
  bool labelFirst = false;
  ByteSink* output = nullptr;
  CueCapture* capture = nullptr;
};

// Feeds the whole input along `route`, the first step's lines being `steps`.
void FeedInput(DecodedInput& input, const TextRoute& route, LineFeed& steps,
               CueInProgress& progress, const std::string& path, OperationHost& host,
               RunThreads threads) {
  if (route.format == SubtitleFormat::kPlainText) {
    input.FeedTo(steps, host, threads);
    steps.Finish();  // a text without lines is one empty line
  } else {
    try {
      CueRouter router(route.format, steps, route.labelFirst, route.output, route.capture,
                       progress);
      input.FeedTo(router, host, threads);
      router.Finish();
    } catch (const FormatError& error) {
      throw FileError(path, error.what());
    }
    // Every group ended with its empty line, and a file without cues gives the steps no line.
  }
}

BytePairSet WithLoneCarriageReturns(BytePairSet pairs) {
  pairs.AddLoneCarriageReturns();
  return pairs;
}

}  // namespace

TextLineStage::TextLineStage(OperationContext& context, const BytePairSet& changing)
    : LineStage(context), passing_(WithLoneCarriageReturns(changing)) {}

void TextLineStage::Line(std::string_view line) {
  ++number_;
  if (line.empty() || line == " ") {
    context_.WriteLine(line);
    return;
  }
  HandleText(line, number_);
}

void TextLineStage::PassOver(std::string_view lines) {
  context_.Write(lines);
  number_ += static_cast<long long>(CountByte(lines, '\r'));
  PassedOver(lines, number_);
}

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
  return ReplaceFileExt(inputPath, logExtension, ExtReplacement::kDotAndExt);
}

std::string OutputPathFor(std::string_view inputPath) {
  return ReplaceFileExt(inputPath, kOutputExtension, ExtReplacement::kDotAndExt);
}

std::optional<SubtitleFormat> InputFormat(std::string_view inputPath,
                                          const ProcessingOptions& options) {
  if (options.Format) return options.Format;
  return FormatOfExtension(ExtractExt(inputPath));
}

std::string MaskFor(std::string_view extension) {
  return "*." + std::string(extension);
}

bool OperationPreamble(const OperationTraits& traits, const OperationCall& call,
                       const ProcessingOptions& options, OperationHost& host) {
  if (!OwnGuardPasses(traits, call, options, host)) return false;
  if (!traits.writesOutput) return InputPathIsUsable(call.inputPath, nullptr, host);
  return OutputPathIsFree(call.outputPath, call.inputPath, call.interactive, host) &&
         InputPathIsUsable(call.inputPath, &call.outputPath, host);
}

OperationOutcome RunOperation(const OperationStep& step, const OperationCall& call,
                              const ProcessingOptions& options, OperationHost& host,
                              RunThreads threads) {
  const OperationTraits& traits = step.traits;
  if (!OperationPreamble(traits, call, options, host)) return OperationOutcome::kStoppedAtGuard;

  const std::string extension = ExtractExt(call.inputPath);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);

  DecodedInput input(call.inputPath, options.Encoding, traits.writesOutput);
  // Named only when complete, and never over a file that appeared since the guards looked;
  // until then, and when it is not kept, it lies in the folder without a name.
  std::optional<TextFileWriter> output;
  std::optional<EncodedFileSink> sink;
  std::optional<ThreadHandoff> encoding;  // the output encoded on a thread of its own
  ByteSink* fileOutput = nullptr;
  if (traits.writesOutput) {
    output.emplace(call.outputPath, TextFileWriter::Mode::kCreateNew);
    sink.emplace(*output, input.encoding(), input.standIns());
    fileOutput = &*sink;
    if (threads == RunThreads::kTwo && sink->encodes()) {
      encoding.emplace(*sink, [] {});
      fileOutput = &*encoding;
    }
  }
  const std::optional<SubtitleFormat> format = InputFormat(call.inputPath, options);
  TextRoute route;
  CueCapture capture;
  ByteSink* stageOutput = fileOutput;
  if (format && *format != SubtitleFormat::kPlainText) {
    route = {*format, traits.groupsOpenWithHeader, fileOutput, &capture};
    if (fileOutput != nullptr) stageOutput = &capture;
  }
  CueInProgress progress;
  RunningStep running(step, call, options, host, stageOutput, input.encoding(), progress);
  bool changedNothing = false;
  if (format) {
    const bool plain = route.format == SubtitleFormat::kPlainText;
    LineFeed feed(*running.stage, plain ? input.FileSize() : 0);
    FeedInput(input, route, feed, progress, call.inputPath, host, threads);
    running.stage->Finish();
    if (encoding) encoding->Close();
    changedNothing = output && running.ChangedNothing();
    if (output && !changedNothing) output->Close();
  } else if (call.interactive) {
    host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
  } else {
    host.Notice(call.inputPath, kUnsupportedInputReason);
  }
  output.reset();  // dropped unless named above
  input.Close();
  if (format) {
    input.Report(call.inputPath, host);
    if (sink) sink->Report(call.inputPath, host);
  }

  FinishLog(traits, call, running.log, host);
  if (!format) return OperationOutcome::kRejectedExtension;
  return changedNothing ? OperationOutcome::kNothingToChange : OperationOutcome::kCompleted;
}

OperationOutcome RunOperationChain(std::span<const OperationStep> steps, const OperationCall& call,
                                   const ProcessingOptions& options, OperationHost& host,
                                   RunThreads threads) {
  std::vector<const OperationStep*> chosen;
  for (const OperationStep& step : steps) {
    if (OwnGuardPasses(step.traits, call, options, host)) chosen.push_back(&step);
  }
  if (chosen.empty()) return OperationOutcome::kStoppedAtGuard;
  for (const OperationStep* step : chosen) {
    // The log is saved after the output is written: it would take the output's place.
    if (LogPathFor(call.inputPath, step->traits.logExtension) == call.outputPath) {
      host.Notice(call.outputPath, "the output would be where a log goes");
      return OperationOutcome::kStoppedAtGuard;
    }
  }

  host.SetCurrentExtension(ExtractExt(call.inputPath));
  BusyScope busy(host);

  DecodedInput input(call.inputPath, options.Encoding, true);
  TextFileWriter output(call.outputPath, TextFileWriter::Mode::kCreateNew);
  EncodedFileSink sink(output, input.encoding(), input.standIns());
  std::optional<ThreadHandoff> encoding;  // the output encoded on a thread of its own
  if (threads == RunThreads::kTwo && sink.encodes()) encoding.emplace(sink, [] {});
  ByteSink* fileOutput = encoding ? static_cast<ByteSink*>(&*encoding) : &sink;
  const SubtitleFormat format =
      InputFormat(call.inputPath, options).value_or(SubtitleFormat::kPlainText);
  TextRoute route;
  CueCapture capture;
  if (format != SubtitleFormat::kPlainText) route = {format, false, fileOutput, &capture};
  const std::size_t count = chosen.size();
  // The steps from `split` on run on a thread of their own; what they tell the host is
  // told once they are done. The steps of a cue give back its lines before the next cue
  // comes, so in a timed subtitle file all of them run on this thread.
  const std::size_t split =
      threads == RunThreads::kTwo && count >= 2 && !route.capture ? (count + 1) / 2 : count;
  DeferredHost deferred(host);
  CueInProgress progress;  // before the steps, which read it until they are gone
  std::vector<std::unique_ptr<RunningStep>> running(count);
  std::vector<std::unique_ptr<LineFeed>> feeds(count);
  const auto finishSteps = [&](std::size_t first, std::size_t end) {
    for (std::size_t k = first; k < end; ++k) {
      feeds[k]->Finish();
      running[k]->stage->Finish();
    }
  };
  std::optional<ThreadHandoff> handoff;
  // Set up from the last step back, each writing into the lines of the one after it.
  ByteSink* next = route.capture != nullptr ? static_cast<ByteSink*>(&capture) : fileOutput;
  for (std::size_t k = count; k-- > 0;) {
    if (k + 1 == split && split < count) {
      handoff.emplace(*feeds[split], [&finishSteps, split, count] { finishSteps(split, count); });
      next = &*handoff;
    }
    OperationHost& stepHost = k >= split ? deferred : host;
    running[k] = std::make_unique<RunningStep>(*chosen[k], call, options, stepHost, next,
                                               input.encoding(), progress);
    const bool wholeFile = k == 0 && format == SubtitleFormat::kPlainText;
    feeds[k] = std::make_unique<LineFeed>(*running[k]->stage, wholeFile ? input.FileSize() : 0);
    next = feeds[k].get();
  }
  FeedInput(input, route, *feeds.front(), progress, call.inputPath, host, threads);
  running.front()->stage->Finish();
  finishSteps(1, split);
  if (handoff) handoff->Close();  // the other thread's error, if it had one, comes here
  if (encoding) encoding->Close();
  deferred.TellTo(host);
  bool changedNothing = true;
  for (const auto& step : running)
    changedNothing = changedNothing && step->ChangedNothing();
  if (!changedNothing) output.Close();
  input.Close();
  input.Report(call.inputPath, host);
  sink.Report(call.inputPath, host);

  for (const auto& step : running)
    FinishLog(step->traits, call, step->log, host);
  return changedNothing ? OperationOutcome::kNothingToChange : OperationOutcome::kCompleted;
}

}  // namespace kestro
