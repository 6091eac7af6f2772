#include "platform/unnamed_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"

namespace kestro {
namespace {

// An unnamed file in `folder`, with the permissions a new file gets there; -1 when the
// folder's file system knows no unnamed files or refuses one.
int OpenUnnamed(const std::string& folder) {
  return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

void WriteAll(int fd, std::string_view bytes, std::string_view label) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(label, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

UnnamedFile::UnnamedFile(const std::string& folder, std::string_view label) : label_(label) {
  if (!folder.empty()) fd_ = OpenUnnamed(folder);
  inFolder_ = fd_ >= 0;
  if (fd_ < 0) {
    // The system's temporary folder, as the C library finds it.
    if (std::FILE* file = std::tmpfile()) {
      fd_ = ::dup(::fileno(file));
      std::fclose(file);
    }
    if (fd_ < 0) ThrowFileError(label_, errno);
  }
}

UnnamedFile::~UnnamedFile() {
  if (fd_ >= 0) ::close(fd_);
}

void UnnamedFile::Write(std::string_view bytes) {
  WriteAll(fd_, bytes, label_);
}

void UnnamedFile::NameAs(const std::string& path, std::string_view tail) {
  Write(tail);
  // A write-protected file there is written over as a file is, or refused, never replaced.
  if (inFolder_ && !IsWriteProtected(path)) {
    // A link under a passing name, then a rename over `path`: a file there is replaced in
    // one step, never left half written.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string passing =
          path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, passing.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) continue;
        break;  // no /proc, or a folder that takes no links: copy instead
      }
      if (::rename(passing.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(passing.c_str());
        ThrowFileError(path, error);
      }
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  CopyTo(path);
}

void UnnamedFile::CopyTo(const std::string& path) {
  if (::lseek(fd_, 0, SEEK_SET) < 0) ThrowFileError(label_, errno);
  TextFileWriter writer(path, TextFileWriter::Mode::kReplace);
  try {
    std::vector<char> chunk(std::size_t{1} << 20);
    for (;;) {
      const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(label_, errno);
      }
      if (count == 0) break;
      writer.WriteRaw(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
    }
    writer.Close();
  } catch (...) {
    RemoveFile(path);  // no partial copy stays behind
    throw;
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace kestro
