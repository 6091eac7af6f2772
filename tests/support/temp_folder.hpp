// A fresh folder for one test, removed with everything in it afterwards, and small helpers
// to write and read fixture files byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.hpp"  // FileSystemPath

namespace kestro::test_support {

// A path the test writes with "/" in the platform's form: with "\\" on Windows.
[[nodiscard]] inline std::string NativePath(std::string_view path) {
  std::string native(path);
#ifdef _WIN32
  for (char& c : native) {
    if (c == '/') c = '\\';
  }
#endif
  return native;
}

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  [[nodiscard]] std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

void WriteFile(const std::string& path, std::string_view bytes);
// Makes the folder `path` (rwxr-xr-x where permission bits exist).
void MakeFolder(const std::string& path);
[[nodiscard]] std::string ReadFile(const std::string& path);
[[nodiscard]] bool Exists(const std::string& path);
// The bytes of the file at `path`, or "<none>" when there is none.
[[nodiscard]] std::string ReadOrNone(const std::string& path);
// The names in `folder`, hidden ones included, in byte order: to see what a run left behind.
[[nodiscard]] std::vector<std::string> NamesIn(const std::string& folder);

}  // namespace kestro::test_support
