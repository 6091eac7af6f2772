#include "operations/path_guards.hpp"

#ifdef _WIN32
#include "platform/win32.hpp"

#include "platform/windows_text.hpp"
#else
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"

namespace kestro {

#ifdef _WIN32
std::string WhyNoFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such file";
    SetErrnoFromWindowsError(error);
    return SystemErrorText(errno);
  }
  if (NamesFolder(attributes)) return "is a folder, not a file";
  return "cannot be found";
}
#else
std::string WhyNoFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? "no such file" : std::strerror(errno);
  }
  if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
  if (S_ISLNK(info.st_mode)) {
    if (::stat(path.c_str(), &info) != 0) {
      return errno == ENOENT ? "is a symbolic link to a missing file" : std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return "is a symbolic link to a folder";
  }
  return "cannot be found";
}
#endif

bool OutputPathIsFree(const std::string& output, const std::string& input, bool interactive,
                      OperationHost& host) {
  if (output.empty()) {
    host.Notice(input, "no output file name");
    return false;
  }
  if (FileExists(output)) {
    if (interactive) {
      host.ShowMessage(kOutputFileExistMessage);
    } else {
      host.Notice(output, "the output file exists already");
    }
    return false;
  }
  return true;
}

bool InputPathIsUsable(const std::string& input, const std::string* output, OperationHost& host) {
  if (output != nullptr && *output == input) {
    host.Notice(input, "the output file would be the input itself");
    return false;
  }
  if (input.find('*') != std::string::npos) {
    host.Notice(input, "a path with '*' names no single file");
    return false;
  }
  return InputFileExists(input, host);
}

bool InputFileExists(const std::string& path, OperationHost& host) {
  if (!FileExists(path)) {
    host.Notice(path, WhyNoFile(path));
    return false;
  }
#ifndef _WIN32  // Windows names its devices apart from files (\\.\), which its reader refuses
  // A FIFO or a device is no text file: a FIFO would block, /dev/zero never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    host.Notice(path, kNotRegularFileText);
    return false;
  }
#endif
  return true;
}

}  // namespace kestro
