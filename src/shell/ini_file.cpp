/*
 * Keeps an INI file as a list of lines and searches that list afresh for each read or write, so
 * there is no index to keep in step. Read and Load turn a file's bytes into lines through
 * FromText. A lookup goes from the section header to the key's line to the text after its "=",
 * which the typed reads then convert. Writes change the lines in memory only; nothing reaches the
 * disk until Save writes what Text joins. A line index from the search helpers holds only until
 * the next insertion.
 */
#include "shell/ini_file.hpp"

#include <cstdint>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/pending_file.hpp"
#include "platform/text_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::size_t kNone = std::string::npos;

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  // Text of blanks alone must leave here, because substr throws when its start is npos.
  if (first == kNone) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return FoldCase(a) == FoldCase(b);
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  // Blanks around the brackets and inside them are ignored, and so is anything after "]": " [
  // Settings ] x" gives "Settings". "[]" is a header with an empty name, so it still ends the
  // section before it.
  const std::string_view text = Trimmed(line);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == kNone) return std::nullopt;
  return Trimmed(text.substr(1, close - 1));
}

std::string WithoutLineBreaks(std::string_view value) {
  std::string clean;
  clean.reserve(value.size());
  for (const char c : value) {
    if (c != '\r' && c != '\n') clean.push_back(c);
  }
  return clean;
}

}  // namespace

std::optional<int> ParseIniInteger(std::string_view text) {
  // The digit loops below check no character themselves and front() needs a character to look at,
  // so both rely on this test.
  if (!IsInteger(text)) return std::nullopt;
  text.remove_prefix(text.find_first_not_of(' '));
  if (text.front() == '$') {
    std::uint32_t value = 0;
    for (const char c : text.substr(1)) {
      // Setting bit 0x20 makes a letter lower case, so both cases share one formula: 'F' becomes
      // 'f', and 'f' - 'a' + 10 is 15. "$1F" runs 1, then 1 * 16 + 15 = 31.
      value = value * 16 + static_cast<std::uint32_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return static_cast<int>(static_cast<std::int32_t>(value));
  }
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  // Summed in 64 bits because the sign comes last: the digits of -2147483648 do not fit a 32-bit
  // int before they are negated.
  std::int64_t value = 0;
  for (const char c : text)
    value = value * 10 + (c - '0');
  return static_cast<int>(negative ? -value : value);
}

IniFile IniFile::Read(const std::string& path) {
  TextFileReader reader(path);  // refuses a folder, a FIFO or a device
  // Tested before the first chunk, so a file already too large is refused without being read into
  // memory.
  if (reader.FileSize() > kMaxFileSize) throw FileError(path, "larger than 1 MiB");
  std::string text;
  for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) {
    text.append(chunk);
    // The file may have grown since it was measured.
    if (text.size() > kMaxFileSize) throw FileError(path, "larger than 1 MiB");
  }
  IniFile file = FromText(text);
  // Set only after the whole file was read; a file made by FromText alone stays not loaded.
  file.loaded_ = true;
  return file;
}

IniFile IniFile::Load(const std::string& path) {
  try {
    return Read(path);
  } catch (const std::exception&) {
    // No lines and loaded_ false: every read from it then returns its fallback.
    return IniFile();
  }
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile file;
  std::size_t start = 0;
  // A line break at the end of the text starts no further line, so "a\r\nb\r\n" gives two lines,
  // while blank lines in between are kept as empty ones. A last line without a break sets start
  // past the end and stops the loop.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == kNone) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.lines_.emplace_back(line);
    start = end + 1;
  }
  return file;
}

std::size_t IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    if (name && SameName(*name, section)) return i;
  }
  return kNone;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  // Stops at the next header of any name. For the last section the result is lines_.size(), one
  // past the last valid index.
  while (end < lines_.size() && !SectionName(lines_[end]))
    ++end;
  return end;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::size_t equals = lines_[i].find('=');
    // Lines without "=" are passed over. The name is everything before the first "=", so ";A=1" is
    // the key ";A" and does not match "A".
    if (equals != kNone && SameName(Trimmed(std::string_view(lines_[i]).substr(0, equals)), key)) {
      return i;
    }
  }
  return kNone;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  const std::size_t line = FindKey(header, key);
  if (line == kNone) return std::nullopt;
  // FindKey returns only lines that hold "=", so the search cannot fail here. Blanks stay: "Key=
  // x" gives " x".
  return lines_[line].substr(lines_[line].find('=') + 1);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return Value(section, key).value_or(std::string(fallback));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto value = Value(section, key);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // The fallback travels as 1 or 0, so a missing key and a value that is no integer both come back
  // as the caller's own fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + WithoutLineBreaks(value);
  const std::size_t header = FindSection(section);
  if (header == kNone) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(entry);
    return;
  }
  const std::size_t line = FindKey(header, key);
  if (line != kNone) {
    // The key keeps its spelling; only the value changes.
    const std::size_t equals = lines_[line].find('=');
    // Everything up to the first "=" is kept, blanks included: "Key =1" set to 5 becomes "Key =5".
    lines_[line] = lines_[line].substr(0, equals + 1) + WithoutLineBreaks(value);
    return;
  }
  // After the section's last non-empty line, so a blank line before the next section stays.
  std::size_t at = SectionEnd(header);
  // The bound keeps the new line below the header even when the section holds only blank lines.
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the entry goes
  // in at 2.
  while (at > header + 1 && Trimmed(lines_[at - 1]).empty())
    --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// FromText dropped the line endings, so lines that ended in a bare LF, or a last line with no
// ending, come out with CR LF too.
std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool IniFile::Save(const std::string& path) const {
  if (IsWriteProtected(path)) return false;
  try {
    // Complete and on the disk before it takes the old file's place (and its permissions).
    PendingFile file(FolderOf(path), path);
    file.Write(Text());
    file.Sync();
    file.NameAs(path, Naming::kReplace);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kestro
