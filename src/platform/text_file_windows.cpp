// The text file reader on Windows: a shared handle, read by ReadFile.
#include "platform/win32.hpp"

#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/text_file.hpp"
#include "platform/text_file_parts.hpp"
#include "platform/windows_text.hpp"

namespace kestro {

TextFileReader::TextFileReader(const std::string& path)
    : path_(path), buffer_(kTextFileBufferSize) {
  // Shared with readers and writers, as an editor that holds the file open expects; a
  // program that shares it with no reader is a sharing violation, told as such.
  const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Opening a folder is refused with access denied; tell what it is.
    if (NamesFolder(::GetFileAttributesW(WideFromUtf8(path).c_str()))) ThrowFileError(path, EISDIR);
    SetErrnoFromWindowsError(error);
    ThrowFileError(path, errno);
  }
  handle_ = file;
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || ::GetFileSizeEx(file, &size) == 0) {
    Close();  // a console, pipe or device is no text file
    throw FileError(path, kNotRegularFileText);
  }
  fileSize_ = static_cast<std::uint64_t>(size.QuadPart);
}

TextFileReader::~TextFileReader() {
  Close();
}

void TextFileReader::Close() noexcept {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
  finished_ = true;
  begin_ = end_ = 0;
}

std::size_t TextFileReader::ReadMore(std::size_t limit) {
  DWORD count = 0;
  if (::ReadFile(handle_, buffer_.data() + end_, static_cast<DWORD>(limit - end_), &count,
                 nullptr) == 0) {
    SetErrnoFromLastError();
    ThrowFileError(path_, errno);
  }
  end_ += count;
  if (count == 0) finished_ = true;
  return count;
}

}  // namespace kestro
