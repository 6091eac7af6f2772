// Pending files on Windows, which has no unnamed files: each is written under a passing
// name beside its final one and takes that name by MoveFileExW, once flushed to the disk.
#include "platform/win32.hpp"

#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/pending_file.hpp"
#include "platform/windows_text.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

[[noreturn]] void ThrowLastError(std::string_view path) {
  SetErrnoFromLastError();
  ThrowFileError(path, errno);
}

}  // namespace

void CheckNameFree(const std::string& path, Naming naming) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;  // free, or the naming tells what is wrong
  if (NamesFolder(attributes)) ThrowFileError(path, EISDIR);
  if (naming == Naming::kNew) ThrowFileError(path, EEXIST);
  // The read-only attribute protects a file as the permission bits do elsewhere.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) ThrowFileError(path, EACCES);
}

PendingFile::PendingFile(const std::string& folder, std::string_view label)
    : folder_(folder.empty() ? std::string(".") : folder), label_(label) {
  for (int attempt = 0; attempt < 100 && handle_ == nullptr; ++attempt) {
    passingName_ = JoinPath(folder_, PassingFileName());
    // Hidden, and shared with no writer: nothing else takes it up before it is named.
    const HANDLE file =
        ::CreateFileW(WideFromUtf8(passingName_).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
    } else if (::GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  if (handle_ == nullptr) {
    SetErrnoFromLastError();
    const int error = errno;
    passingName_.clear();
    ThrowFileError(label_, error);
  }
}

void PendingFile::Drop() noexcept {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
  if (!passingName_.empty()) {
    try {
      ::DeleteFileW(WideFromUtf8(passingName_).c_str());
    } catch (...) {  // an allocation failure: the passing name stays
    }
  }
  passingName_.clear();
}

void PendingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (::WriteFile(handle_, bytes.data(), chunk, &written, nullptr) == 0) ThrowLastError(label_);
    bytes.remove_prefix(written);
  }
}

void PendingFile::Sync() {
  if (::FlushFileBuffers(handle_) == 0) ThrowLastError(label_);
}

void PendingFile::NameInFolder(const std::string& path, Naming naming) {
  // The file is closed before it moves, and loses the hidden attribute only its passing name
  // needed.
  ::CloseHandle(handle_);
  handle_ = nullptr;
  const std::wstring from = WideFromUtf8(passingName_);
  ::SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (naming == Naming::kReplace) flags |= MOVEFILE_REPLACE_EXISTING;
  const std::wstring to = WideFromUtf8(path);
  if (::MoveFileExW(from.c_str(), to.c_str(), flags) == 0) {
    const DWORD error = WhyNotReplaced(to, ::GetLastError());
    if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) && naming == Naming::kNew) {
      CheckNameFree(path, Naming::kNew);  // throws with the real cause
    }
    SetErrnoFromWindowsError(error);
    ThrowFileError(path, errno);  // the destructor drops the passing name
  }
  passingName_.clear();
}

void PendingFile::Rewind() {
  LARGE_INTEGER start{};
  if (::SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) == 0) ThrowLastError(label_);
}

std::size_t PendingFile::Read(char* data, std::size_t size) {
  DWORD count = 0;
  if (::ReadFile(handle_, data, static_cast<DWORD>(size), &count, nullptr) == 0) {
    ThrowLastError(label_);
  }
  return count;
}

}  // namespace kestro
