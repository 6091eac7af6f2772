// The text file reader on Linux and other POSIX systems.
#include "platform/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/text_file_parts.hpp"

namespace kestro {

TextFileReader::TextFileReader(const std::string& path)
    : path_(path), buffer_(kTextFileBufferSize) {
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

}  // namespace kestro
