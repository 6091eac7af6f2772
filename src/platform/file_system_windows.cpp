// The file-system services on Windows: wide-character APIs, Windows' own wildcard matching
// (case-insensitive, as Explorer and cmd.exe match), replacement by MoveFileExW.
#include "platform/win32.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/file_system_parts.hpp"
#include "platform/windows_text.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Gives INVALID_FILE_ATTRIBUTES when the path cannot be examined. For a symbolic link the answer
// is about the link itself, not what it leads to.
DWORD AttributesOf(std::string_view path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str());
}

}  // namespace

bool IsFolder(const std::string& path) {
  return NamesFolder(AttributesOf(path));
}

bool CreateFolder(const std::string& path) {
  // The folder is looked for first, because CreateDirectoryW on a drive's root fails with an
  // access error rather than saying that it exists.
  return IsFolder(path) || ::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

std::vector<FolderEntry> ListMatchingEntries(std::string_view pattern) {
  const std::size_t cut = pattern.rfind(kPathSeparator);
  const std::string folder = FolderOf(pattern);
  const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::vector<FolderEntry> entries;
  // A pattern ending in the separator leaves an empty mask and lists nothing, just as an empty
  // mask matches no name in the POSIX listing.
  if (mask.empty()) return entries;
  WIN32_FIND_DATAW found{};
  // FindExInfoBasic leaves the short 8.3 names out of the results, and the large fetch asks for
  // bigger buffers. The mask may still match a short name where one exists: "*.htm" can find
  // "page.html".
  const HANDLE search =
      ::FindFirstFileExW(WideFromUtf8(JoinPath(folder, mask)).c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({Utf8FromWide(name), NamesFolder(found.dwFileAttributes)});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

bool IsReadableFolder(const std::string& path) {
  if (!IsFolder(path)) return false;
  WIN32_FIND_DATAW found{};
  // Attributes say nothing of access rights, so a listing is opened to find out.
  const HANDLE search = ::FindFirstFileW(WideFromUtf8(JoinPath(path, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  if (HasWildcards(path)) {
    const std::vector<FolderEntry> entries = ListMatchingEntries(path);
    return !entries.empty() && !entries.front().isFolder;
  }
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !NamesFolder(attributes);
}

std::string WhyNoFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such file";
    // SystemErrorText takes an errno, so the Windows code is turned into one first; a sharing
    // violation becomes EBUSY and reads "is open in another program".
    SetErrnoFromWindowsError(error);
    return SystemErrorText(errno);
  }
  if (NamesFolder(attributes)) return "is a folder, not a file";
  return "cannot be found";
}

bool IsSpecialFile(const std::string&) {
  return false;
}

bool RemoveFile(std::string_view path) noexcept {
  if (path.empty()) return false;
  try {
    if (::DeleteFileW(WideFromUtf8(path).c_str()) != 0) return true;
    SetErrnoFromLastError();
    return false;
  } catch (...) {  // an allocation failure while converting the path
    return false;
  }
}

bool IsWriteProtected(std::string_view path) {
  const DWORD attributes = AttributesOf(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would count
  // as read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool ReplaceFile(std::string_view from, std::string_view to) noexcept {
  if (from.empty() || to.empty()) {
    errno = ENOENT;
    return false;
  }
  try {
    const std::wstring source = WideFromUtf8(from);
    const std::wstring target = WideFromUtf8(to);
    // The new text reaches the disk before it takes the old one's place: a power cut
    // leaves one or the other, never an empty file.
    const HANDLE file = ::CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      SetErrnoFromLastError();
      return false;
    }
    const bool flushed = ::FlushFileBuffers(file) != 0;
    // Read before CloseHandle, which may replace the last error; it has a meaning only when the
    // flush failed. The handle must be closed before the move, since it does not share deletion
    // and would block the rename.
    const DWORD flushError = ::GetLastError();
    ::CloseHandle(file);
    if (!flushed) {
      SetErrnoFromWindowsError(flushError);
      return false;
    }
    // A read-only file at `to` refuses this, as the permission bits do elsewhere; a file
    // another program holds open is a sharing violation; either leaves both as they were.
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
      // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails and ends here too.
      // WhyNotReplaced gets the target and the error, and its answer becomes errno.
      SetErrnoFromWindowsError(WhyNotReplaced(target, ::GetLastError()));
      return false;
    }
    return true;
  } catch (...) {  // an allocation failure while converting the paths
    errno = ENOMEM;
    return false;
  }
}

std::filesystem::path FileSystemPath(const std::string& path) {
  // The bytes C3 A9 become the single character U+00E9; read in code page 1252 they would be two,
  // U+00C3 and U+00A9.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

bool IsSameFile(const std::string& a, const std::string& b) {
  const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 asks for attributes alone, so a file that another program holds without sharing can
    // still be identified. Backup semantics are what lets CreateFileW open a folder.
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  // The file index is 64 bits in two halves and belongs to one volume, so all three numbers must
  // agree. A path that cannot be opened gives false.
  return identity(a, first) && identity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

bool IsNonFolderEntry(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !NamesFolder(attributes);
}

std::optional<unsigned> PermissionBitsOf(const std::string&) {
  return std::nullopt;
}

bool RenameReplacing(const std::string& from, const std::string& to, std::optional<unsigned>) {
  return ReplaceFile(from, to);  // std::rename refuses an existing name here
}

std::string MakeTemporaryFolder() {
  std::wstring base(MAX_PATH + 1, L'\0');
  // The returned length leaves out the terminator. The path ends with a backslash, so the name is
  // appended directly: "C:\Temp\" gives a folder like "C:\Temp\kestro-a1b2c3".
  base.resize(::GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
  for (int attempt = 0;; ++attempt) {
    std::string folder = Utf8FromWide(base) + "kestro-" + RandomNamePart();
    if (::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr) != 0) return folder;
    // A taken name leads to a new draw, 101 at most (attempts 0 to 100); another error, such as
    // denied access, ends the loop at once.
    if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt >= 100) {
      SetErrnoFromLastError();
      ThrowFileError(folder, errno);
    }
  }
}

int StandardInputError() {
  const HANDLE standardInput = ::GetStdHandle(STD_INPUT_HANDLE);
  return standardInput == nullptr || standardInput == INVALID_HANDLE_VALUE ? EBADF : 0;
}

unsigned ProcessNumber() {
  return static_cast<unsigned>(::GetCurrentProcessId());
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const std::wstring wideName(name, name + std::strlen(name));  // names are ASCII
  const wchar_t* value = ::_wgetenv(wideName.c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8FromWide(value);
}

std::string CurrentFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  // For "C:\subs" the first call gives 8, counting the terminator, and the second 7. A length of 8
  // or more means that the current folder changed to a longer one in between.
  if (length == 0 || length >= size) return {};
  folder.resize(length);
  return Utf8FromWide(folder);
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string(1, kPathSeparator);
    // A cut name fills the whole buffer, so a length equal to its size means another round, with
    // 520 and then 1040 characters.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // a long path: the name was cut
  }
  const std::string program = Utf8FromWide(path);
  return program.substr(0, program.rfind(kPathSeparator) + 1);
}

double LocalDayCount() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  std::tm local{};
  // std::tm counts years from 1900 and months from 0: December 2026 becomes 126 and 11, which
  // DayCount turns back. It does not read the fields left at zero, such as the weekday.
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  return DayCount(local);
}

}  // namespace kestro
