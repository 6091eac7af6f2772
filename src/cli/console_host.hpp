// The operation host of the command line: messages on stderr, the last status text kept
// for the end, every window action without a window a no-op.
#pragma once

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

class ConsoleHost final : public OperationHost {
 public:
  // `verbose`: the encoding of each input is told too.
  explicit ConsoleHost(std::ostream& messages, bool verbose = false)
      : messages_(messages), verbose_(verbose) {}

  // One line holding exactly the message text.
  void ShowMessage(std::string_view text) override {
    messages_ << PrintableLine(text) << '\n' << std::flush;
    ++shown_;
  }
  // "kestro-cli: PATH: REASON", one line.
  void Notice(std::string_view path, std::string_view reason) override {
    Line(path, reason);
    ++noticed_;
  }
  // "kestro-cli: PATH: read as ENCODING", with --verbose.
  void TellEncoding(std::string_view path, std::string_view encoding) override {
    if (verbose_) Line(path, "read as " + std::string(encoding));
  }
  // "kestro-cli: PATH: TEXT"; the command went on, so this is no stop.
  void Warn(std::string_view path, std::string_view text) override { Line(path, text); }
  void SetBusy(bool) override {}
  void Yield(std::uint64_t, std::uint64_t) override {}
  void SetStatusText(std::string_view text) override {
    if (!status_) status_.emplace();
    status_->assign(text);  // reuses its memory: Text correction sets one for every line
  }
  void SelectOutExt(std::string_view) override {}
  void SetCurrentExtension(std::string_view) override {}

  // The last status text set, if any.
  [[nodiscard]] const std::optional<std::string>& status() const { return status_; }
  // How many messages were shown.
  [[nodiscard]] int shown() const { return shown_; }
  // How many stops or passed-over files were told.
  [[nodiscard]] int noticed() const { return noticed_; }

 private:
  void Line(std::string_view path, std::string_view text) {
    messages_ << kProgramName << ": " << PrintableLine(path) << ": " << PrintableLine(text) << '\n'
              << std::flush;
  }

  std::ostream& messages_;
  bool verbose_ = false;
  int shown_ = 0;
  int noticed_ = 0;
  std::optional<std::string> status_;
};

}  // namespace kestro::cli
