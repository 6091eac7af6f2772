// The file-system services on Linux and other POSIX systems.
#include "platform/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/file_error.hpp"
#include "platform/file_system_parts.hpp"
#include "platform/pending_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Compares the folders rather than the files, since a rename works on folder entries and `b` need
// not exist yet. A folder that cannot be examined gives false, which sends ReplaceFile to the
// copy.
bool SameFileSystem(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(FolderOf(a).c_str(), &first) == 0 && ::stat(FolderOf(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev;
}

// Writes what `fd` holds into a pending file beside `target` and puts it in its place.
bool CopyInPlaceOf(int fd, const std::string& target, mode_t mode) {
  try {
    PendingFile copy(FolderOf(target), target);
    std::vector<char> chunk(std::size_t{1} << 20);
    if (::lseek(fd, 0, SEEK_SET) < 0) return false;
    for (;;) {
      const ssize_t count = ::read(fd, chunk.data(), chunk.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return false;
      if (count == 0) break;
      copy.Write(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
    }
    ::fchmod(copy.descriptor(), mode);
    // Bits and text are settled and synced before NameAs, so the target's name is not given to a
    // half-written file.
    copy.Sync();
    copy.NameAs(target, Naming::kReplace);
    return true;
  } catch (const std::exception&) {
    errno = EIO;
    return false;
  }
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolder(const std::string& path) {
  // The umask can take bits away from 0700 but add none. EEXIST says that the name is taken, by a
  // folder or by something else.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::vector<FolderEntry> ListMatchingEntries(std::string_view pattern) {
  const std::size_t cut = pattern.rfind(kPathSeparator);
  const std::string folder = FolderOf(pattern);
  const std::string mask =
      FoldCase(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
  std::vector<FolderEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view name = item->d_name;
    if (name == "." || name == ".." || !MatchesFoldedMask(FoldCase(name), mask)) continue;
    entries.push_back({std::string(name), IsFolder(JoinPath(folder, name))});
  }
  ::closedir(dir);
  // readdir promises no order, and FileExists decides by the first entry, so the sort keeps its
  // answer repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

bool IsReadableFolder(const std::string& path) {
  // Read permission lets the names be listed; search permission (X_OK) lets the entries be
  // examined, as ListMatchingEntries does with those that match.
  return IsFolder(path) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  if (HasWildcards(path)) {
    const std::vector<FolderEntry> entries = ListMatchingEntries(path);
    // With a folder "a.srt" and a file "b.srt", "*.srt" gives false: "a.srt" sorts first and the
    // file behind it is not considered.
    return !entries.empty() && !entries.front().isFolder;
  }
  struct stat info {};
  return ::stat(std::string(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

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

bool IsSpecialFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool RemoveFile(std::string_view path) noexcept {
  if (path.empty()) return false;
  try {
    return ::unlink(std::string(path).c_str()) == 0;
  } catch (...) {  // an allocation failure while copying the path
    return false;
  }
}

bool IsWriteProtected(std::string_view path) {
  struct stat info {};
  // Tests the three write bits rather than access(), which lets root write regardless: 0444 is
  // protected, 0644 is not. A missing file gives false.
  return ::stat(std::string(path).c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

bool ReplaceFile(std::string_view from, std::string_view to) noexcept {
  if (from.empty() || to.empty()) {
    errno = ENOENT;
    return false;
  }
  try {
    const std::string source(from);
    std::string target(to);
    struct stat info {};
    const bool throughLink = ::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    if (throughLink) {
      // The file the link leads to; a link that leads nowhere is refused with the reason.
      char* resolved = ::realpath(target.c_str(), nullptr);
      if (resolved == nullptr) return false;
      // A rename would replace the link itself, so the target becomes the path it leads to.
      // realpath allocates that string, hence the free.
      target = resolved;
      std::free(resolved);
    }
    // Only a regular file takes the input's place, never what a link at its name leads to.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat sourceInfo {};
    if (::fstat(fd, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
      ::close(fd);
      errno = EINVAL;
      return false;
    }
    // The new text reaches the disk before it takes the old one's place: a power cut
    // leaves one or the other, never an empty file.
    const bool synced = ::fsync(fd) == 0;
    // The old file's bits win: a target of 0640 and a source of 0600 give 0640. Without a regular
    // file at the target, the source's own bits are used. The 0777 mask drops the set-user-ID,
    // set-group-ID and sticky bits.
    const mode_t mode = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                            ? info.st_mode & 0777
                            : sourceInfo.st_mode & 0777;
    if (!synced) {
      ::close(fd);
      return false;
    }
    // Without a link, a target in another file system gets no copy: rename fails there with EXDEV
    // and the caller sees false.
    if (throughLink && !SameFileSystem(source, target)) {
      // A link into another file system: the text is written anew beside the file it
      // leads to, then takes its place there.
      const bool copied = CopyInPlaceOf(fd, target, mode);
      ::close(fd);
      if (!copied) return false;
      ::unlink(source.c_str());
      return true;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    if (std::rename(source.c_str(), target.c_str()) != 0) {
      // The chmod below may change errno, so the reason rename gave is kept and put back for the
      // caller.
      const int error = errno;
      ::chmod(source.c_str(), sourceInfo.st_mode & 0777);  // as it was
      errno = error;
      return false;
    }
    // The rename has already happened, so a folder that cannot be opened or synced does not turn
    // success into failure.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);  // the new name itself
      ::close(folder);
    }
    return true;
  } catch (...) {  // an allocation failure while copying the paths
    errno = ENOMEM;
    return false;
  }
}

std::filesystem::path FileSystemPath(const std::string& path) {
  return path;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique within one device, so both numbers are compared. Two hard links to
  // one file count as the same; a path that cannot be examined equals nothing, not even itself.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsNonFolderEntry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<unsigned> PermissionBitsOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<unsigned>(info.st_mode & 07777);
}

bool RenameReplacing(const std::string& from, const std::string& to,
                     std::optional<unsigned> permissions) {
  // The bits are set before the rename, so that `to` does not appear for a moment with the bits
  // `from` was written with.
  if (permissions) ::chmod(from.c_str(), static_cast<mode_t>(*permissions));
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string MakeTemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kestro-XXXXXX";
  // mkdtemp writes over the six X characters in `pattern` itself, so the same string is then the
  // result, and it makes the folder with mode 0700. An empty TMPDIR counts as unset.
  if (::mkdtemp(pattern.data()) == nullptr) ThrowFileError(pattern, errno);
  return pattern;
}

int StandardInputError() {
  struct stat standardInput {};
  if (::fstat(STDIN_FILENO, &standardInput) != 0) return errno;
  return S_ISDIR(standardInput.st_mode) ? EISDIR : 0;
}

unsigned ProcessNumber() {
  return static_cast<unsigned>(::getpid());
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing gives an empty string, not none. The copy returned below outlives
  // later changes to the environment.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string CurrentFolder() {
  char* folder = ::getcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string result(folder);
  std::free(folder);
  return result;
}

std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return std::string(1, kPathSeparator);
  // readlink writes no terminator, so the string is cut to the length it reports. For
  // "/usr/bin/kestro" the result is "/usr/bin/".
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind(kPathSeparator) + 1);
}

double LocalDayCount() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, where localtime would use one shared among threads.
  std::tm local{};
  ::localtime_r(&now, &local);
  return DayCount(local);
}

}  // namespace kestro
