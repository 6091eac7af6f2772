// Windows only: <windows.h> without the macros that would rename the program's own
// functions (ReplaceFile, OperationHost::Yield). Include this in its place.
#pragma once

#include <windows.h>

#undef ReplaceFile
#undef Yield

namespace kestro {

// Whether GetFileAttributesW's answer, or a found entry's attributes, name a folder; the
// answer for no entry at all sets every bit, and names none.
[[nodiscard]] inline bool NamesFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace kestro
