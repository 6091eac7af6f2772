// Pending files on POSIX systems: unnamed files (O_TMPFILE) named through /proc/self/fd
// where the file system has them, else a passing name beside the final one.
#include "platform/pending_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Unnamed files are named through /proc/self/fd; without /proc they could only be copied.
bool CanNameUnnamedFiles() {
  static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
  return usable;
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

// Renames `from` to `to` unless something is at `to`: in one step where the file system
// can, else by a hard link, else (a file system without links) by looking first.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return -1;
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

}  // namespace

void CheckNameFree(const std::string& path, Naming naming) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;  // free, or the naming tells what is wrong
  if (S_ISDIR(info.st_mode)) ThrowFileError(path, EISDIR);
  if (naming == Naming::kNew) {
    if (S_ISLNK(info.st_mode)) {
      struct stat target {};
      if (::stat(path.c_str(), &target) != 0) {
        throw FileError(path, "is a symbolic link to a missing file");
      }
      if (S_ISDIR(target.st_mode)) throw FileError(path, "is a symbolic link to a folder");
      throw FileError(path, "is a symbolic link to an existing file");
    }
    ThrowFileError(path, EEXIST);
  }
  if (S_ISLNK(info.st_mode)) return;  // the link itself is replaced
  if (!S_ISREG(info.st_mode)) throw FileError(path, kNotRegularFileText);
  if (::access(path.c_str(), W_OK) != 0) ThrowFileError(path, errno);
}

PendingFile::PendingFile(const std::string& folder, std::string_view label)
    : folder_(folder.empty() ? std::string(".") : folder), label_(label) {
  if (CanNameUnnamedFiles()) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    // A missing or closed folder is the user's error; a file system without unnamed files
    // takes a passing name instead.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowFileError(label_, errno);
  }
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    passingName_ = JoinPath(folder_, PassingFileName());
    fd_ = ::open(passingName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    passingName_.clear();
    ThrowFileError(label_, error);
  }
}

void PendingFile::Drop() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!passingName_.empty()) ::unlink(passingName_.c_str());
  passingName_.clear();
}

void PendingFile::Write(std::string_view bytes) {
  WriteAll(fd_, bytes, label_);
}

void PendingFile::Sync() {
  if (::fsync(fd_) != 0) ThrowFileError(label_, errno);
}

void PendingFile::NameInFolder(const std::string& path, Naming naming) {
  struct stat old {};
  if (naming == Naming::kReplace && ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd_, old.st_mode & 0777);
  }
  if (passingName_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (naming == Naming::kNew) {
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int error = errno;
        if (error == EEXIST) CheckNameFree(path, Naming::kNew);  // throws with the real cause
        ThrowFileError(path, error);
      }
      ::close(fd_);
      fd_ = -1;
      return;
    }
    // Replacing takes a passing name first, then one rename over what is at the name.
    for (int attempt = 0;; ++attempt) {
      passingName_ = JoinPath(folder_, PassingFileName());
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, passingName_.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        break;
      }
      const int error = errno;
      passingName_.clear();
      if (error != EEXIST || attempt >= 100) ThrowFileError(path, error);
    }
  }
  const int result = naming == Naming::kNew ? RenameWithoutReplacing(passingName_, path)
                                            : ::rename(passingName_.c_str(), path.c_str());
  if (result != 0) {
    const int error = errno;
    if (error == EEXIST && naming == Naming::kNew) CheckNameFree(path, Naming::kNew);
    ThrowFileError(path, error);  // the destructor drops the passing name
  }
  passingName_.clear();
  ::close(fd_);
  fd_ = -1;
}

void PendingFile::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) < 0) ThrowFileError(label_, errno);
}

std::size_t PendingFile::Read(char* data, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd_, data, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) ThrowFileError(label_, errno);
  }
}

}  // namespace kestro
