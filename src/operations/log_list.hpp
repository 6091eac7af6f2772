// The findings of one operation, in the order they were made, saved as a log file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/transcoding.hpp"
#include "platform/pending_file.hpp"

namespace kestro {

// One entry of a log as a watcher sees it, at the moment it is made.
struct WatchedEntry {
  std::string_view file;            // the input the log is about
  std::string_view log;             // the log's extension: "len"
  std::string_view text;            // as the log holds it, in Windows-1251, at most its first
                                    // kWatchedEntryLimit bytes
  std::string_view tail;            // its last bytes (up to 16), kept also when `text` is cut
  std::optional<long long> number;  // the number it opens with, where one was given as such
  std::size_t labelSize = 0;        // it opens with the cue label of this many bytes (0: none)
  bool cut = false;                 // `text` is only the start of the entry
};

inline constexpr std::size_t kWatchedEntryLimit = std::size_t{64} << 10;

// Sees the entries of the saved logs of a run as they come: for a front end that reports
// them (the command line's JSON lines and --strict). It may be called from the thread of a
// step that runs beside the caller's.
class LogWatcher {
 public:
  virtual ~LogWatcher() = default;
  virtual void Entry(const WatchedEntry& entry) = 0;
};

// Entries are kept as the lines of the log file to be. Past `memoryLimit` bytes they move
// to a pending file in `spillFolder` (the folder the log will be saved in; the current
// folder when empty), so a log with an entry for every line of a huge
// input neither holds the input's size in memory nor is written twice: saving names it.
class LogList {
 public:
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t{4} << 20;

  explicit LogList(std::string spillFolder = {}, std::size_t memoryLimit = kDefaultMemoryLimit);
  ~LogList();
  LogList(const LogList&) = delete;
  LogList& operator=(const LogList&) = delete;

  void Add(std::string_view entry) { AddParts(entry); }
  // Adds the entry `number` followed by `text`, such as "17 = Fix Space Around Delimiters".
  void Add(long long number, std::string_view text) { AddParts(number, text); }
  // Adds the entry made of `parts` one after another: texts as they are, numbers (long
  // long) in decimal. Built in place, with no copy of its own.
  template <typename... Parts>
  void AddParts(const Parts&... parts) {
    (Append(parts), ...);
    EndEntry();
  }
  // An entry written part by part: the parts, then EndEntry(). A part longer than the
  // memory limit goes straight to the pending file.
  void Append(std::string_view text);
  void Append(long long number);
  void EndEntry();
  // The log is saved in `encoding` (its entries are Windows-1251 text; a stand-in for a
  // character that page lacks is saved as the replacement character). Before any entry.
  void WriteIn(const FileEncoding& encoding);
  // From now on, while `*label` is not empty, an entry that opens with a number (the line
  // or group it is about) opens with `*label` in its place: the cue of a subtitle file.
  void NameLinesBy(const std::string_view* label) noexcept { label_ = label; }
  // From now on entries are only counted: for a log that will not be saved.
  void CountOnly() noexcept { countOnly_ = true; }
  // From now on every entry that is kept is also shown to `watcher`, as the log about
  // `file` with the extension `log`.
  void WatchBy(LogWatcher* watcher, std::string file, std::string log);
  [[nodiscard]] std::size_t size() const noexcept { return count_; }
  [[nodiscard]] bool empty() const noexcept { return count_ == 0; }

  // Writes every entry to `path`, each followed by CR LF, replacing a file or link there
  // (never writing through the link); once, at the end of the list's use. The log appears
  // whole or not at all: on an error what was at `path` stays and FileError is thrown.
  void SaveTo(const std::string& path);

 private:
  void Spill();
  // `text` in the log's encoding.
  std::string_view Encoded(std::string_view text);

  std::string spillFolder_;
  std::size_t memoryLimit_;
  std::string pending_;  // entries not yet spilled, each followed by CR LF
  std::unique_ptr<PendingFile> spill_;
  std::optional<Win1251Encoder> encoder_;  // none: saved as it is
  std::string encoded_;
  std::size_t count_ = 0;
  bool countOnly_ = false;
  const std::string_view* label_ = nullptr;
  bool inEntry_ = false;  // a part of the entry being made is in

  void Watch(std::string_view text);
  LogWatcher* watcher_ = nullptr;
  std::string watchedFile_;
  std::string watchedLog_;
  std::string watched_;  // the entry being made, up to kWatchedEntryLimit bytes
  std::string watchedTail_;
  std::optional<long long> watchedNumber_;
  std::size_t watchedLabel_ = 0;
  bool watchedCut_ = false;
};

}  // namespace kestro
