#include "platform/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/pending_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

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
    copy.Sync();
    copy.NameAs(target, Naming::kReplace);
    return true;
  } catch (const std::exception&) {
    errno = EIO;
    return false;
  }
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Classic wildcard matching with one backtrack point: linear for masks with one star,
// and never worse than name length times mask length.
bool MatchFolded(std::string_view name, std::string_view mask) {
  std::size_t n = 0;
  std::size_t m = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starAt = m++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      m = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*')
    ++m;
  return m == mask.size();
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::size_t cut = path.rfind(kPathSeparator);
  if (cut == std::string_view::npos) return ".";
  if (cut == 0) return std::string(1, kPathSeparator);
  return std::string(path.substr(0, cut));
}

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  return MatchFolded(FoldCase(name), FoldCase(mask));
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
    if (name == "." || name == ".." || !MatchFolded(FoldCase(name), mask)) continue;
    entries.push_back({std::string(name), IsFolder(JoinPath(folder, name))});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

bool IsReadableFolder(const std::string& path) {
  return IsFolder(path) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  if (HasWildcards(path)) {
    const std::vector<FolderEntry> entries = ListMatchingEntries(path);
    return !entries.empty() && !entries.front().isFolder;
  }
  struct stat info {};
  return ::stat(std::string(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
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
    const mode_t mode = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                            ? info.st_mode & 0777
                            : sourceInfo.st_mode & 0777;
    if (!synced) {
      ::close(fd);
      return false;
    }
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
      const int error = errno;
      ::chmod(source.c_str(), sourceInfo.st_mode & 0777);  // as it was
      errno = error;
      return false;
    }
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
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind(kPathSeparator) + 1);
}

double LocalDayCount() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return DayCount(local);
}

double DayCount(const std::tm& local) {
  // Days from 1899-12-30 to the date, by the civil calendar, plus the time of day.
  const int year = local.tm_year + 1900;
  const int month = local.tm_mon + 1;
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long long daysSince1970 = static_cast<long long>(era) * 146097 + dayOfEra - 719468;
  constexpr long long k1899To1970 = 25569;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<double>(daysSince1970 + k1899To1970) + seconds / 86400.0;
}

}  // namespace kestro
