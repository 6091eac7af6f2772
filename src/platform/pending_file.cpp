// What a pending file does the same way on every system; the system's own part is in
// pending_file_posix.cpp or pending_file_windows.cpp.
#include "platform/pending_file.hpp"

#include <vector>

#include "platform/file_system.hpp"

namespace kestro {

void PendingFile::NameAs(const std::string& path, Naming naming, std::string_view tail) {
  Write(tail);
  if (FolderOf(path) != folder_) {
    CopyTo(path, naming);
    return;
  }
  CheckNameFree(path, naming);
  NameInFolder(path, naming);
}

void PendingFile::CopyTo(const std::string& path, Naming naming) {
  Rewind();
  PendingFile copy(FolderOf(path), path);
  std::vector<char> chunk(std::size_t{1} << 20);
  while (const std::size_t count = Read(chunk.data(), chunk.size()))
    copy.Write(std::string_view(chunk.data(), count));
  copy.NameAs(path, naming);
  Drop();
}

}  // namespace kestro
