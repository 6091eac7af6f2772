// The one error type of file and system services: it carries the system's text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro {

// The reason given for a path that names a folder, FIFO or device where a file is wanted.
inline constexpr std::string_view kNotRegularFileText = "not a regular file";
// The reason given on Windows for a file that another program holds open without sharing it.
inline constexpr std::string_view kOpenElsewhereText = "is open in another program";

class FileError : public std::runtime_error {
 public:
  // `what()` reads like "/subs/film.txt: No such file or directory".
  FileError(std::string_view path, std::string_view systemText);

  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  // The system's text alone: "No such file or directory".
  [[nodiscard]] const std::string& reason() const noexcept { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// The system's text for `errorNumber` (an errno value), as strerror gives it; on Windows a
// sharing violation (EBUSY there) reads kOpenElsewhereText.
[[nodiscard]] std::string SystemErrorText(int errorNumber);

// Throws a FileError for `path` with the system's text for `errorNumber` (an errno value).
[[noreturn]] void ThrowFileError(std::string_view path, int errorNumber);

}  // namespace kestro
