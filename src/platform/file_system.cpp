#include "platform/file_system.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "text/strings.hpp"

namespace kestro {
namespace {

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
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  return MatchFolded(FoldCase(name), FoldCase(mask));
}

std::vector<FolderEntry> ListMatchingEntries(std::string_view pattern) {
  const std::size_t cut = pattern.rfind(kPathSeparator);
  const std::string folder = cut == std::string_view::npos ? std::string(".")
                             : cut == 0                     ? std::string(1, kPathSeparator)
                                                            : std::string(pattern.substr(0, cut));
  const std::string mask = FoldCase(cut == std::string_view::npos ? pattern
                                                                   : pattern.substr(cut + 1));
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

}  // namespace kestro
