// Any settings file reads without harm, and a value written reads back as written (less
// line breaks), whatever the file held before.
#include "fuzz/fuzz_input.hpp"
#include "shell/ini_file.hpp"
#include "shell/settings.hpp"

using kestro::fuzz::Check;

// Takes a section, a key and a value off the front of the data and parses the rest as a settings
// file. It first loads options from that file, then writes the value into it and parses the
// resulting text anew, so the check covers writing and reading together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  const std::string section(input.Piece(8));
  const std::string key(input.Piece(8));
  const std::string value(input.Piece(16));
  kestro::IniFile file = kestro::IniFile::FromText(input.Rest());
  kestro::ProcessingOptions options;
  kestro::LoadOptions(file, options);
  Check(options.sedSubLineLength >= 1 && options.sedSubLineLength <= 100, "spin range");
  // Names the format cannot carry are left out, such as a key holding "=" or one with blanks at
  // its ends. The two find_first_not_of tests must stay ahead of front() and back(), as they turn
  // away empty names.
  const bool nameable = section.find_first_of("[]\r\n") == std::string::npos &&
                        key.find_first_of("=\r\n[") == std::string::npos &&
                        section.find_first_not_of(" \t") != std::string::npos &&
                        key.find_first_not_of(" \t") != std::string::npos &&
                        section.front() != ' ' && section.back() != ' ' && key.front() != ' ' &&
                        key.back() != ' ' && section.front() != '\t' && section.back() != '\t' &&
                        key.front() != '\t' && key.back() != '\t';
  if (nameable) {
    file.WriteString(section, key, value);
    const kestro::IniFile reread = kestro::IniFile::FromText(file.Text());
    // The default is a marker, so a lost key is told apart from a value that reads back empty, as
    // "\r\n" does.
    Check(reread.ReadString(section, key, "\x01missing") == kestro::fuzz::Without(value, "\r\n"),
          "a written value reads back");
  }
  return 0;
}
