// File-system services in the program's own terms: existence with wildcards, deleting,
// and folder listings matched to a mask.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The folder of `path`: up to its last separator; "." when it has none.
[[nodiscard]] std::string FolderOf(std::string_view path);

// Whether `path` starts at a root rather than at the current folder: "/" here; on Windows a
// drive ("C:\\", or "C:" with that drive's current folder), "\\" of the current drive, or
// a UNC share ("\\\\server\\share").
[[nodiscard]] bool IsAbsolutePath(std::string_view path);

// Whether `path` holds a wildcard ("*" or "?").
[[nodiscard]] bool HasWildcards(std::string_view path);

// Whether `name` matches `mask` ("*" any run, "?" any one byte), without regard to letter
// case as FoldCase sees it.
[[nodiscard]] bool MatchesMask(std::string_view name, std::string_view mask);

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// The entries of the folder of `pattern` whose names match its last part, in byte order of
// their names ("." and ".." left out). A pattern without a separator lists the current
// folder. An unreadable or missing folder lists nothing.
[[nodiscard]] std::vector<FolderEntry> ListMatchingEntries(std::string_view pattern);

// Whether `path` is a folder (a link to one counts).
[[nodiscard]] bool IsFolder(const std::string& path);

// Makes the folder `path` in its parent, which is there already; where the system has
// permission bits, the user alone may enter it. True when it is made, or when the name is
// taken already (a drive or a share counts as made).
bool CreateFolder(const std::string& path);

// Whether `path` is a folder whose entries may be listed.
[[nodiscard]] bool IsReadableFolder(const std::string& path);

// True when the file system has an entry for `path` that is not a folder. For a path with
// wildcards: when the first entry listed for it is not a folder.
[[nodiscard]] bool FileExists(std::string_view path);

// Deletes the one file `path` names (wildcards are not expanded). False when it cannot.
bool RemoveFile(std::string_view path) noexcept;

// Whether the file at `path` exists and its permission bits allow no one to write it (the
// user's way of protecting a file, whoever runs the program, root included).
[[nodiscard]] bool IsWriteProtected(std::string_view path);

// Puts the file `from` in place of `to` in one step, once `from` is safely on the disk:
// afterwards `to` holds the old `from`, or, when it fails, both are as they were. When `to`
// is a symbolic link, the file it leads to is replaced and the link stays, as an editor
// saves a file; a replaced file's permission bits carry over. Wildcards are not expanded.
// False on failure, with errno telling why.
bool ReplaceFile(std::string_view from, std::string_view to) noexcept;

// Six random lowercase letters and digits, for a name of the program's own that nothing else
// takes up; each thread of each process draws its own.
[[nodiscard]] std::string RandomNamePart();

// A passing name for a file being written, ".kestro-XXXXXX.part", of the kind no command or
// folder mask takes up.
[[nodiscard]] std::string PassingFileName();

// The current working folder; "" when it cannot be known.
[[nodiscard]] std::string CurrentFolder();

// The folder of the running program's executable, ending with the path separator.
[[nodiscard]] std::string ProgramFolder();

// The local date and time as days since 30 December 1899, 00:00, the time of day as the
// fraction.
[[nodiscard]] double LocalDayCount();
// The same for a broken-down date and time: 14 December 2026, 10:30 gives 46370.4375.
[[nodiscard]] double DayCount(const std::tm& time);

}  // namespace kestro
