// A Windows INI file kept as its lines, read and written key by key.
//
// Section and key names compare without regard to ASCII letter case; the first of duplicated
// sections or keys counts. Values are the bytes after the first "=", exactly as written.
// Lines the program does not know (a first stamp line, comments, other keys and sections)
// stay as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

class IniFile {
 public:
  // Settings files are small; a larger one is not taken for one.
  static constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 20;

  // The file at `path`. Throws FileError when it cannot be read, is no regular file or is
  // larger than kMaxFileSize.
  static IniFile Read(const std::string& path);
  // The same, but an empty file when it cannot be read (`loaded()` then says so).
  static IniFile Load(const std::string& path);
  // The file made of `text`.
  static IniFile FromText(std::string_view text);

  [[nodiscard]] bool loaded() const noexcept { return loaded_; }

  [[nodiscard]] std::optional<std::string> Value(std::string_view section,
                                                 std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const;
  // A value that is not an integer (decimal, or "$" and hexadecimal) reads as `fallback`.
  [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // Any integer but 0 reads as true.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Replaces the key's value where it stands, or adds the key at the end of its section, or
  // the section at the end of the file. CR and LF are left out of values: a value is one line.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The file's bytes, every line ended by CR LF.
  [[nodiscard]] std::string Text() const;

  // Writes the file to a new file beside `path` and puts it in place of `path` in one step,
  // so `path` is never left half-written. False, with `path` unchanged, when it cannot
  // (also when `path` is write-protected).
  [[nodiscard]] bool Save(const std::string& path) const;

 private:
  // Index of the section's header line, or npos.
  [[nodiscard]] std::size_t FindSection(std::string_view section) const;
  // Index of the key's line in the section starting at `header`, or npos.
  [[nodiscard]] std::size_t FindKey(std::size_t header, std::string_view key) const;
  // The index after the section's last line.
  [[nodiscard]] std::size_t SectionEnd(std::size_t header) const;

  std::vector<std::string> lines_;
  bool loaded_ = false;
};

// The value of a text that IsInteger accepts: decimal, or "$" and up to 8 hexadecimal
// digits (taken as 32 bits, so "$FFFFFFFF" is -1).
[[nodiscard]] std::optional<int> ParseIniInteger(std::string_view text);

}  // namespace kestro
