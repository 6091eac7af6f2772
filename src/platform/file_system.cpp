// The parts of the file-system services that ask no operating system; the rest lives in
// file_system_posix.cpp and file_system_windows.cpp.
#include "platform/file_system.hpp"

#include <random>

#include "platform/file_system_parts.hpp"
#include "text/strings.hpp"

namespace kestro {

// Classic wildcard matching with one backtrack point: linear for masks with one star,
// and never worse than name length times mask length.
bool MatchesFoldedMask(std::string_view name, std::string_view mask) {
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

std::string FolderOf(std::string_view path) {
  const std::size_t cut = path.rfind(kPathSeparator);
#ifdef _WIN32
  // "D:film.txt" lies in drive D:'s current folder, which "D:" names.
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') {
    return std::string(path.substr(0, 2));
  }
#endif
  if (cut == std::string_view::npos) return ".";
  if (cut == 0) return std::string(1, kPathSeparator);
#ifdef _WIN32
  // "C:\film.txt" lies in the root "C:\"; "C:" alone would be that drive's current folder.
  if (cut == 2 && path[1] == ':') return std::string(path.substr(0, 3));
#endif
  return std::string(path.substr(0, cut));
}

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':') return true;
#endif
  return !path.empty() && path.front() == kPathSeparator;
}

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  return MatchesFoldedMask(FoldCase(name), FoldCase(mask));
}

std::string RandomNamePart() {
  static thread_local std::mt19937 random(std::random_device{}() ^ ProcessNumber());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string part;
  for (int i = 0; i < 6; ++i)
    part.push_back(kLetters[random() % (sizeof kLetters - 1)]);
  return part;
}

std::string PassingFileName() {
  return ".kestro-" + RandomNamePart() + ".part";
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
