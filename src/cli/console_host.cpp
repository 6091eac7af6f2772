/*
 * Writes messages to one stream as single escaped lines and, on a slow run, a progress line
 * redrawn in place on that same stream. ShowMessage and Line wipe the progress line before they
 * write, and the destructor wipes it at the end, so no message lands on a half-drawn line. An
 * operation reports its position through Yield, which checks for a stop signal before it thinks of
 * drawing.
 */
#include "cli/console_host.hpp"

#include "cli/stop_signals.hpp"

#include <cstdio>

namespace kestro::cli {

std::string PrintableLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // A C1 control in UTF-8 (U+009B starts a terminal sequence as ESC [ does).
      line.append("\\u00");
      line.push_back(kHex[next >> 4]);
      line.push_back(kHex[next & 0xF]);
      ++i;
    } else if (byte >= 0x20 && byte != 0x7F) {
      line.push_back(c);
    } else if (c == '\n') {
      line.append("\\n");
    } else if (c == '\r') {
      line.append("\\r");
    } else if (c == '\t') {
      line.append("\\t");
    } else {
      line.append("\\x");
      line.push_back(kHex[byte >> 4]);
      line.push_back(kHex[byte & 0xF]);
    }
  }
  return line;
}

void TellUsageError(std::ostream& err, std::string_view problem) {
  err << kProgramName << ": " << PrintableLine(problem) << " (see " << kProgramName << " --help)\n";
}

void TellFileError(std::ostream& err, std::string_view path, std::string_view reason) {
  err << kProgramName << ": " << PrintableLine(path) << ": " << PrintableLine(reason) << "\n";
}

ConsoleHost::ConsoleHost(std::ostream& messages, ConsoleSetup setup)
    : messages_(messages), setup_(std::move(setup)) {}

ConsoleHost::~ConsoleHost() {
  ClearProgress();
}

void ConsoleHost::ShowMessage(std::string_view text) {
  // Counted before the quiet test, because RunAsWindowCommand takes its exit status from shown()
  // and must give the same one when nothing is told.
  ++shown_;
  if (setup_.quiet) return;
  ClearProgress();
  if (!setup_.subject.empty()) {
    Line(setup_.subject, text);
    return;
  }
  messages_ << PrintableLine(text) << '\n' << std::flush;
}

std::string_view ConsoleHost::Shown(std::string_view path) const {
  if (!setup_.hiddenPath.empty() && path == setup_.hiddenPath) return setup_.shownPath;
  return path;
}

void ConsoleHost::Line(std::string_view path, std::string_view text) {
  if (setup_.quiet) return;
  ClearProgress();
  messages_ << kProgramName << ": " << PrintableLine(Shown(path)) << ": " << PrintableLine(text)
            << '\n'
            << std::flush;
}

void ConsoleHost::Yield(std::uint64_t done, std::uint64_t total) {
  ThrowIfStopSignalled();
  // The stop check above comes first, so it runs even when no progress is wanted. A total of 0
  // must leave here, as the percentage divides by it.
  if (!setup_.progressAfter || setup_.quiet || total == 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  // The delay and the average speed count from the first call, not from the construction of the
  // host.
  if (!started_) started_ = now;
  const auto elapsed = now - *started_;
  if (elapsed < *setup_.progressAfter) return;
  // Redraws wait 200 ms, except that a call with done at total is drawn at once, so the line can
  // end on 100%.
  if (progressShown_ && now - drawn_ < std::chrono::milliseconds(200) && done < total) return;
  drawn_ = now;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double mebibytes = static_cast<double>(done) / (1024.0 * 1024.0);
  char line[96];
  // The percentage is rounded down: 199 of 200 bytes shows 99%, and 100% appears only when all is
  // read.
  std::snprintf(line, sizeof line, "%3d%% read, %.1f MiB/s", static_cast<int>(done * 100 / total),
                seconds > 0 ? mebibytes / seconds : 0.0);
  // "\r" and erase-line redraw it in place; it is wiped before any other line.
  messages_ << '\r' << kProgramName << ": " << line << "\x1b[K" << std::flush;
  progressShown_ = true;
}

void ConsoleHost::ClearProgress() {
  if (!progressShown_) return;
  messages_ << "\r\x1b[K" << std::flush;
  progressShown_ = false;
}

}  // namespace kestro::cli
