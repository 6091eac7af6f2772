#include "platform/text_file.hpp"

#ifdef _WIN32
#include "platform/win32.hpp"

#include "platform/windows_text.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"

namespace kestro {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 18;
constexpr char kEndOfInput = 0x1A;

// Blocks of kBufferSize given back, kept for the next files of this thread.
constexpr std::size_t kSpareBlocks = 4;
thread_local std::vector<std::unique_ptr<char[]>> spareBlocks;

}  // namespace

ByteBuffer::ByteBuffer(std::size_t size) : size_(size) {
  if (size == kBufferSize && !spareBlocks.empty()) {
    bytes_ = std::move(spareBlocks.back());
    spareBlocks.pop_back();
  } else {
    bytes_.reset(new char[size]);
  }
}

ByteBuffer::~ByteBuffer() {
  if (size_ == kBufferSize && spareBlocks.size() < kSpareBlocks) {
    spareBlocks.push_back(std::move(bytes_));
  }
}

#ifdef _WIN32
TextFileReader::TextFileReader(const std::string& path) : path_(path), buffer_(kBufferSize) {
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

#else
TextFileReader::TextFileReader(const std::string& path) : path_(path), buffer_(kBufferSize) {
  // Opened without waiting, so a FIFO is refused below instead of blocking the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) ThrowFileError(path, errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    const int error = errno;
    Close();
    ThrowFileError(path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    // A folder, a FIFO or a device (/dev/zero never ends) is no text file.
    Close();
    if (S_ISDIR(info.st_mode)) ThrowFileError(path, EISDIR);
    throw FileError(path, kNotRegularFileText);
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  fileSize_ = static_cast<std::uint64_t>(info.st_size);
}

TextFileReader::~TextFileReader() {
  Close();
}

void TextFileReader::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  finished_ = true;
  begin_ = end_ = 0;
}

std::size_t TextFileReader::ReadMore(std::size_t limit) {
  ssize_t count = 0;
  do {
    count = ::read(fd_, buffer_.data() + end_, limit - end_);
  } while (count < 0 && errno == EINTR);
  if (count < 0) ThrowFileError(path_, errno);
  end_ += static_cast<std::size_t>(count);
  if (count == 0) finished_ = true;
  return static_cast<std::size_t>(count);
}

#endif

void TextFileReader::StopAtSubstitute() {
  if (!stopAtSubstitute_) return;
  if (const void* stop = std::memchr(buffer_.data() + begin_, kEndOfInput, end_ - begin_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
    finished_ = true;
  }
}

bool TextFileReader::Refill() {
  if (finished_) return false;
  begin_ = end_ = 0;
  ReadMore(buffer_.size());
  StopAtSubstitute();
  return true;
}

std::string_view TextFileReader::PeekHead(std::size_t size) {
  const std::size_t limit = std::min(size, buffer_.size());
  while (!finished_ && end_ < limit && ReadMore(limit) > 0) {
  }
  peeked_ = true;
  return {buffer_.data(), end_};
}

std::string_view TextFileReader::ReadChunk() {
  if (peeked_) {
    peeked_ = false;
    StopAtSubstitute();
  }
  while (begin_ >= end_) {
    if (!Refill()) return {};
  }
  const std::string_view chunk(buffer_.data() + begin_, end_ - begin_);
  consumed_ += chunk.size();
  begin_ = end_;
  return chunk;
}

namespace {

Naming NamingOf(TextFileWriter::Mode mode) {
  return mode == TextFileWriter::Mode::kCreateNew ? Naming::kNew : Naming::kReplace;
}

// Checks the path before the pending file is made, so a taken name fails first.
const std::string& CheckedPath(const std::string& path, TextFileWriter::Mode mode) {
  CheckNameFree(path, NamingOf(mode));
  return path;
}

}  // namespace

TextFileWriter::TextFileWriter(const std::string& path, Mode mode)
    : path_(CheckedPath(path, mode)),
      naming_(NamingOf(mode)),
      file_(FolderOf(path), path),
      buffer_(kBufferSize) {}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::WriteRawSlowly(std::string_view bytes) {
  if (bytes.size() > buffer_.size() - used_) Flush();
  if (bytes.size() >= buffer_.size()) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  Append(bytes);
}

void TextFileWriter::Close() {
  if (named_) return;
  Flush();
  file_.NameAs(path_, naming_);
  named_ = true;
}

void TextFileWriter::Flush() {
  WriteAll(buffer_.data(), used_);
  used_ = 0;
}

void TextFileWriter::WriteAll(const char* data, std::size_t size) {
  file_.Write(std::string_view(data, size));
}

}  // namespace kestro
