// What kestro-cli tells of the log entries of a run: counts for --strict and the summary,
// the entries as JSON lines (--json), or as plain lines beside a diff (--dry-run).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "operations/log_list.hpp"

namespace kestro::cli {

// `text` as a JSON string, quotes included: UTF-8 text as it is, with `"`, `\` and the
// controls below U+0020 escaped, and every byte that is no valid UTF-8 (and the C1 controls
// and U+2028/U+2029, which some parsers refuse raw) as an escape, so any bytes give valid
// JSON: JsonString("Привет\n") == "\"Привет\\n\"".
[[nodiscard]] std::string JsonString(std::string_view text);

// One log entry, read for a report.
struct EntryFacts {
  std::optional<long long> line;  // the number the entry opens with
  std::string label;              // the cue it opens with, in UTF-8; empty when none
  std::string message;            // the rest, in UTF-8, without the " = " after the opening
  bool error = false;             // an entry the length test counts as an error
};

// The facts of `entry` (its text Windows-1251, as the log holds it).
[[nodiscard]] EntryFacts FactsOf(const WatchedEntry& entry);

class LogReport final : public LogWatcher {
 public:
  enum class Form {
    kCount,  // told nowhere
    kJson,   // {"file":..., "log":..., "line":N, "label":..., "message":..., "error":...}
    kPlain,  // "LOGPATH: ENTRY"
  };
  LogReport(std::ostream& out, Form form) : out_(out), form_(form) {}

  // From now on entries about `hidden` are told as about `shown`.
  void ShowAs(std::string hidden, std::string shown);
  void Entry(const WatchedEntry& entry) override;

  // The errors counted since the last call, and forgets them: the errors of one file.
  [[nodiscard]] std::uint64_t TakeFileErrors();
  // The closing JSON line: {"summary":true, "files":N, "entries":N, "errors":N, "status":S}.
  void WriteSummary(int files, int status);

 private:
  std::mutex mutex_;  // a step of a chain may log from a thread of its own
  std::ostream& out_;
  Form form_;
  std::string hidden_;
  std::string shown_;
  std::uint64_t entries_ = 0;
  std::uint64_t errors_ = 0;
  std::uint64_t fileErrors_ = 0;
};

}  // namespace kestro::cli
