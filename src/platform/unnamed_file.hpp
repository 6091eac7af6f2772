// A file that has no name until it is complete.
#pragma once

#include <string>
#include <string_view>

namespace kestro {

// Written while it has no name, in the folder where it is to end up: named at once when
// it is complete, or gone without a trace when it is dropped (on closing, or when the
// program dies). Where that folder cannot hold such a file, or none is given, it lies in
// the system's temporary folder and naming it copies it. Errors are FileErrors naming
// `label`.
class UnnamedFile {
 public:
  UnnamedFile(const std::string& folder, std::string_view label);
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  void Write(std::string_view bytes);
  // Gives the file the name `path`, replacing a file there in one step, after appending
  // `tail`; a write-protected file there is written over like any file written anew (so
  // refused unless the user may write it). The file is closed then; nothing is written at
  // `path` unless all went well.
  void NameAs(const std::string& path, std::string_view tail);

 private:
  // NameAs by copying the bytes into a new file at `path`.
  void CopyTo(const std::string& path);

  std::string label_;
  int fd_ = -1;
  bool inFolder_ = false;  // it lies in the folder it was made for
};

}  // namespace kestro
