/*
 * Gives a test its own folder under the system's temporary directory and lets it write, read and
 * list files there. The constructor creates the folder and stores its path, operator/ builds paths
 * from it, and the destructor deletes the whole tree.
 */
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "text/strings.hpp"

namespace kestro::test_support {

#ifdef _WIN32
TempFolder::TempFolder() {
  // mkdtemp's way: a random name, taken only when nothing is there.
  std::random_device random;
  const std::u8string base = std::filesystem::temp_directory_path().u8string();
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    std::string pattern(base.begin(), base.end());
    if (pattern.back() != kPathSeparator) pattern.push_back(kPathSeparator);
    pattern += "kestro-test-" + std::to_string(random());
    std::error_code error;
    // create_directory returns false without an error when the folder already exists, so path_
    // stays empty and the loop draws another number, up to a hundred times.
    if (std::filesystem::create_directory(FileSystemPath(pattern), error)) path_ = pattern;
  }
  if (path_.empty()) ADD_FAILURE() << "cannot create a temporary folder";
}
#else
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestro-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern must be writable and then holds the real
  // name.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
  path_ = pattern;
}
#endif

TempFolder::~TempFolder() {
  // With an error_code, remove_all reports failure without throwing out of the destructor, and
  // leftovers do not fail the test.
  std::error_code ignored;
#ifdef _WIN32
  // Read-only files, which tests make, stop remove_all there.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           FileSystemPath(path_), std::filesystem::directory_options::none, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
  }
#endif
  std::filesystem::remove_all(FileSystemPath(path_), ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
  return path_ + kPathSeparator + std::string(name);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE returns from this helper alone: the test is marked failed, but its body runs on.
  ASSERT_TRUE(file.good()) << "cannot write " << path;
}

void MakeFolder(const std::string& path) {
#ifdef _WIN32
  std::filesystem::create_directory(FileSystemPath(path));
#else
  ::mkdir(path.c_str(), 0755);
#endif
}

// A missing file gives an empty string, just like an empty file; ReadOrNone tells the two apart.
std::string ReadFile(const std::string& path) {
  std::ifstream file(FileSystemPath(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(FileSystemPath(path));
}

std::string ReadOrNone(const std::string& path) {
  return Exists(path) ? ReadFile(path) : "<none>";
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(folder))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  // Directory iteration has no specified order, so sorting makes the result comparable with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kestro::test_support
