/*
 * Converts text between UTF-8 and UTF-16 and turns Windows error codes into errno values. Both
 * conversions call the Windows function twice, first to measure and then to fill a string of that
 * size. After a failed replacement, WhyNotReplaced narrows the error code down, and its answer can
 * go straight to SetErrnoFromWindowsError.
 */
#include "platform/windows_text.hpp"

#include "platform/win32.hpp"

#include <cerrno>

namespace kestro {

std::wstring WideFromUtf8(std::string_view utf8) {
  // The Windows function fails on a length of zero, so empty text must not reach it.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The size is passed in, so no terminator is counted: the 4 UTF-8 bytes of U+1F600 give a length
  // of 2, a surrogate pair.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // For CP_UTF8 the last two arguments must be null, or the call fails.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

void SetErrnoFromWindowsError(unsigned long code) noexcept {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
      errno = EACCES;
      break;
    // Another program holds the file open without sharing it (FileErrorText tells so).
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      errno = EBUSY;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_NOT_SAME_DEVICE:
      errno = EXDEV;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      errno = EPIPE;
      break;
    case ERROR_DIR_NOT_EMPTY:
      errno = ENOTEMPTY;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      errno = ENAMETOOLONG;
      break;
    // A code without a case still sets errno, so no stale value from an earlier call is reported.
    default:
      errno = EIO;
      break;
  }
}

unsigned long WhyNotReplaced(const std::wstring& target, unsigned long error) {
  if (error != ERROR_ACCESS_DENIED) return error;
  // Opened to share everything, the file opens unless another program shares nothing.
  const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return error;
  }
  // GetLastError now speaks of the CreateFileW above, no longer of the replacement; if that open
  // failed for another cause, the caller's own code stands.
  return ::GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}

void SetErrnoFromLastError() noexcept {
  SetErrnoFromWindowsError(::GetLastError());
}

}  // namespace kestro
