/*
 * Picks the folder of the settings file and can create it. SettingsFolder only builds a path,
 * choosing by whether the installed data folder exists and whether the caller passed a
 * configuration folder. Creating folders is left to MakeFolders.
 */
#include "shell/settings_location.hpp"

#include <cstdlib>

#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

std::string WithSeparator(std::string_view folder) {
  std::string result(folder);
  if (result.empty() || result.back() != kPathSeparator) result.push_back(kPathSeparator);
  return result;
}

}  // namespace

bool IsInstalledProgram(std::string_view programDir) {
  return !programDir.empty() && IsFolder(JoinPath(programDir, kInstalledDataFolder));
}

#ifdef _WIN32
std::string UserConfigFolder() {
  return {};  // a Windows program keeps its settings beside itself, installed or not
}
#else
std::string UserConfigFolder() {
  // XDG: a relative $XDG_CONFIG_HOME is invalid and is ignored.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == kPathSeparator) return configHome;
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  if (home != nullptr && home[0] != '\0') return JoinPath(home, ".config");
  return {};
}
#endif

std::string SettingsFolder(std::string_view programDir, std::string_view configFolder) {
  if (configFolder.empty() || !IsInstalledProgram(programDir)) return WithSeparator(programDir);
  return WithSeparator(JoinPath(configFolder, kConfigSubfolder));
}

bool MakeFolders(std::string_view folder) {
  std::string path(folder);
  // Trailing separators would add a needless last step; the size check keeps the root "/" whole.
  while (path.size() > 1 && path.back() == kPathSeparator)
    path.pop_back();
  // Searching from index 1 skips the leading separator: "/a/b" yields "/a", then "/a/b" once no
  // separator is left.
  for (std::size_t cut = path.find(kPathSeparator, 1);; cut = path.find(kPathSeparator, cut + 1)) {
    const std::string part = path.substr(0, cut);
    if (!CreateFolder(part)) return false;
    if (cut == std::string::npos) break;
  }
  return IsFolder(path);
}

}  // namespace kestro
