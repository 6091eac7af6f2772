// A file that appears under its name only when it is complete.
#pragma once

#include <string>
#include <string_view>

namespace kestro {

// How a complete file takes its name.
enum class Naming {
  // Nothing may be at the name: a file, folder or link found there is kept and the naming
  // fails with the real cause ("Is a directory", a dangling link, "File exists").
  kNew,
  // A file or a symbolic link at the name is replaced in one step; a link is replaced
  // itself, its target is never written. A file the user may not write is refused as
  // writing over it would be, and a replaced file's permissions carry over. A folder or a
  // special file (FIFO, device) at the name is refused.
  kReplace,
};

// Written with no name in the folder where it is to lie, and named only by NameAs: a kill
// at any moment leaves nothing under the final name that was not there before, and a file
// dropped (never named, or an error) leaves no trace. Where the folder's file system knows
// no unnamed files it is written under a passing name, ".kestro-XXXXXX.part", that no
// command or mask takes up. Errors are FileErrors naming `label` or the final path.
class PendingFile {
 public:
  // Throws FileError when the folder takes no new file. An empty `folder` is the current one.
  PendingFile(const std::string& folder, std::string_view label);
  ~PendingFile() { Drop(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(std::string_view bytes);
  // Makes the bytes written so far durable on the disk, for a file that will replace one
  // the user keeps.
  void Sync();
  // Gives the file the name `path` after appending `tail`, and closes it. On an error
  // nothing is at `path` that was not there before. A `path` in another folder (another
  // file system) is written anew there, by the same rules.
  void NameAs(const std::string& path, Naming naming, std::string_view tail = {});

#ifndef _WIN32
  [[nodiscard]] int descriptor() const noexcept {
    return fd_;
  }
#endif

 private:
  void Drop() noexcept;
  // NameAs by copying the bytes into a new pending file beside `path`.
  void CopyTo(const std::string& path, Naming naming);
  // The system's part of NameAs: `path` is in the file's own folder and free for `naming`.
  void NameInFolder(const std::string& path, Naming naming);
  // Back to the first byte, and the next bytes from there, for CopyTo; 0 at the end.
  void Rewind();
  [[nodiscard]] std::size_t Read(char* data, std::size_t size);

  std::string folder_;
  std::string label_;
  std::string passingName_;  // empty while the file has no name at all
#ifdef _WIN32
  void* handle_ = nullptr;  // Windows gives every file a name: it is written under a passing one
#else
  int fd_ = -1;
#endif
};

// Throws FileError when `path` may not be named the way `naming` says: for kNew, whatever
// is there; for kReplace, a folder, a special file, or a file the user may not write.
void CheckNameFree(const std::string& path, Naming naming);

}  // namespace kestro
