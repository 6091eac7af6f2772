// The operation host of the command line: messages on stderr, the last status text kept
// for the end, every window action without a window a no-op.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "operations/frame.hpp"

namespace kestro::cli {

inline constexpr std::string_view kProgramName = "kestro-cli";

// `text` as one printable line: control bytes are written as escapes ("\n", "\x1b", and
// "\u009b" for the C1 controls of UTF-8), so a file name cannot break a message into lines
// or steer the terminal.
[[nodiscard]] std::string PrintableLine(std::string_view text);

// "kestro-cli: PROBLEM (see kestro-cli --help)", the line of a usage error.
void TellUsageError(std::ostream& err, std::string_view problem);
// "kestro-cli: PATH: REASON", the line of a file or system error.
void TellFileError(std::ostream& err, std::string_view path, std::string_view reason);

// How the console host of one file talks.
struct ConsoleSetup {
  bool verbose = false;  // the encoding of each input is told too
  bool quiet = false;    // nothing is told (file errors are the caller's)
  // With several PATHs, the one a message that names no file is about: it is told as
  // "kestro-cli: PATH: MESSAGE".
  std::string subject;
  // A private path that stands for `shownPath` ("-" for standard input) in what is told.
  std::string hiddenPath;
  std::string shownPath;
  LogWatcher* watcher = nullptr;  // sees the entries of the logs the command saves
  // A progress line while the command reads (stderr is a terminal), shown once it has run
  // this long.
  std::optional<std::chrono::milliseconds> progressAfter;
};

class ConsoleHost final : public OperationHost {
 public:
  explicit ConsoleHost(std::ostream& messages, ConsoleSetup setup = {});
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  // One line holding exactly the message text (after "kestro-cli: PATH: " with a subject).
  void ShowMessage(std::string_view text) override;
  // "kestro-cli: PATH: REASON", one line.
  void Notice(std::string_view path, std::string_view reason) override {
    Line(path, reason);
    ++noticed_;
  }
  // "kestro-cli: PATH: read as ENCODING", with --verbose.
  void TellEncoding(std::string_view path, std::string_view encoding) override {
    if (setup_.verbose) Line(path, "read as " + std::string(encoding));
  }
  // "kestro-cli: PATH: TEXT"; the command went on, so this is no stop.
  void Warn(std::string_view path, std::string_view text) override { Line(path, text); }
  void SetBusy(bool) override {}
  // Draws the progress line, at most a few times a second.
  void Yield(std::uint64_t done, std::uint64_t total) override;
  void SetStatusText(std::string_view text) override {
    if (!status_) status_.emplace();
    status_->assign(text);  // reuses its memory: Text correction sets one for every line
  }
  void SelectOutExt(std::string_view) override {}
  void SetCurrentExtension(std::string_view) override {}
  LogWatcher* Watcher() override { return setup_.watcher; }

  // `path` as it is told: the shown path for the hidden one.
  [[nodiscard]] std::string_view Shown(std::string_view path) const;

  // The last status text set, if any.
  [[nodiscard]] const std::optional<std::string>& status() const { return status_; }
  // How many messages were shown.
  [[nodiscard]] int shown() const { return shown_; }
  // How many stops or passed-over files were told.
  [[nodiscard]] int noticed() const { return noticed_; }
  // Wipes the progress line, before anything else is written where it is shown.
  void ClearProgress();

 private:
  void Line(std::string_view path, std::string_view text);

  std::ostream& messages_;
  ConsoleSetup setup_;
  int shown_ = 0;
  int noticed_ = 0;
  std::optional<std::string> status_;
  std::optional<std::chrono::steady_clock::time_point> started_;
  std::chrono::steady_clock::time_point drawn_;
  bool progressShown_ = false;
};

}  // namespace kestro::cli
