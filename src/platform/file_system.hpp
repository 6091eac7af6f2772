// File-system services in the program's own terms: existence with wildcards, deleting,
// and folder listings matched to a mask.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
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

// Why FileExists finds no file at `path`: "no such file", "is a folder, not a file", "is a
// symbolic link to a missing file", the system's text ("Permission denied"), ...
[[nodiscard]] std::string WhyNoFile(const std::string& path);

// Whether `path` names a FIFO, a device or a socket, not a regular file: no text, as a FIFO
// would block and /dev/zero never end. Never on Windows, which names its devices apart from
// files (\\.\) and whose reader refuses them.
[[nodiscard]] bool IsSpecialFile(const std::string& path);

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

// `path` as std::filesystem and the file streams take it: on Windows they read a narrow
// string in the ANSI code page, so the UTF-8 is handed over as such.
[[nodiscard]] std::filesystem::path FileSystemPath(const std::string& path);

// Whether `a` and `b` name one file, links followed: the same device and inode, or on
// Windows the same volume and file index.
[[nodiscard]] bool IsSameFile(const std::string& a, const std::string& b);

// Whether something other than a folder is at `path` itself: a file, or a link, which is
// not followed.
[[nodiscard]] bool IsNonFolderEntry(const std::string& path);

// The permission bits of the regular file at `path` itself (a link is not followed), for a
// file that takes its place; none for anything else, nor on Windows, which keeps none.
[[nodiscard]] std::optional<unsigned> PermissionBitsOf(const std::string& path);

// Renames `from` to `to` over whatever file or link is there (a link is replaced itself,
// never what it leads to), giving `from` the permission bits `permissions` first where
// files have them; on Windows `from` is flushed to the disk first, as ReplaceFile does.
// False on failure, with errno telling why.
bool RenameReplacing(const std::string& from, const std::string& to,
                     std::optional<unsigned> permissions);

// Makes a new folder "kestro-XXXXXX" for this run alone under the system's temporary folder
// ($TMPDIR, else /tmp; on Windows %TMP%, %TEMP% or the user's folder, as GetTempPathW finds
// it) and gives its path. Throws FileError.
[[nodiscard]] std::string MakeTemporaryFolder();

// 0 when standard input can be read as text; else the errno telling why not: EBADF when it
// is closed, EISDIR when a folder is given as it (which Windows never does).
[[nodiscard]] int StandardInputError();

// The current working folder; "" when it cannot be known.
[[nodiscard]] std::string CurrentFolder();

// The folder of the running program's executable, ending with the path separator.
[[nodiscard]] std::string ProgramFolder();

// The value of the environment variable `name` (in UTF-8 on Windows, as the system keeps
// it in wide characters); none when it is not set.
[[nodiscard]] std::optional<std::string> EnvironmentValue(const char* name);

// The local date and time as days since 30 December 1899, 00:00, the time of day as the
// fraction.
[[nodiscard]] double LocalDayCount();
// The same for a broken-down date and time: 14 December 2026, 10:30 gives 46370.4375.
[[nodiscard]] double DayCount(const std::tm& time);

}  // namespace kestro
