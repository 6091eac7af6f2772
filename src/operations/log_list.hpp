// The findings of one operation, in the order they were made, saved as a log file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kestro {

// Entries are kept as the lines of the log file to be. Past `memoryLimit` bytes they move
// to a temporary file, so a log with an entry for every line of a huge input does not
// hold the input's size in memory.
class LogList {
 public:
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t{4} << 20;

  explicit LogList(std::size_t memoryLimit = kDefaultMemoryLimit);
  ~LogList();
  LogList(const LogList&) = delete;
  LogList& operator=(const LogList&) = delete;

  void Add(std::string_view entry);
  // Adds the entry `number` followed by `text`, such as "17 = Fix Space Around Delimiters".
  void Add(long long number, std::string_view text);
  [[nodiscard]] std::size_t size() const noexcept { return count_; }
  [[nodiscard]] bool empty() const noexcept { return count_ == 0; }

  // Writes every entry to `path`, each followed by CR LF, replacing a file there. On an
  // error the partial file is removed and FileError is thrown.
  void SaveTo(const std::string& path) const;

 private:
  void Spill();

  std::size_t memoryLimit_;
  std::string pending_;  // entries not yet spilled, each followed by CR LF
  std::FILE* spill_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace kestro
