/*
 * Runs the file system helpers against real files in a fresh temporary folder for each test, and
 * the purely textual ones against tables of cases. Mask matching comes first, since the wildcard
 * cases of the later tests depend on the same rules: letter case is ignored and the whole name
 * must fit. Existence checks and listing accept a wildcard in the path, while removal takes it
 * literally. The drive and share cases are built on Windows only.
 */
#include "platform/file_system.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// A star may stand for nothing, a question mark needs exactly one byte. For "abcabc" against
// "*abc" the star has to take the first "abc"; stopping at the earliest match would leave three
// letters over and fail.
TEST(MatchesMaskTest, WildcardsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool expected;
  } cases[] = {
      {"film.txt", "*.txt", true},
      {"FILM.TXT", "*.txt", true},
      {"film.tx", "*.txt", false},
      {"film.txt", "*.tx", false},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"film.txt", "*", true},
      {"", "*", true},
      {"", "?", false},
      {"a.b.c", "*.c", true},
      {"abcabc", "*abc", true},
      {"aaa", "a*a*a*", true},
      {"\xA8\xCB\xCA\xC0.txt", "\xB8\xEB\xEA\xE0.*", true},  // ЁЛКА matches ёлка
      {"film.out", "film.out", true},
      {"film.out", "film.ou", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.expected) << c.name << " ~ " << c.mask;
  }
}

TEST(FileExistsTest, FilesButNotFolders) {
  TempFolder folder;
  WriteFile(folder / "a.txt", "x");
  MakeFolder(folder / "sub.txt");
  EXPECT_TRUE(FileExists(folder / "a.txt"));
  EXPECT_FALSE(FileExists(folder / "b.txt"));
  EXPECT_FALSE(FileExists(folder / "sub.txt"));
  EXPECT_FALSE(FileExists(""));
}

// The answer concerns a single entry, not whether some file matches: once the folder a.out exists
// the result turns false, although b.out is still there.
TEST(FileExistsTest, WildcardPathsAskTheFirstListedEntry) {
  TempFolder folder;
  EXPECT_FALSE(FileExists(folder / "*.out"));
  WriteFile(folder / "b.out", "x");
  EXPECT_TRUE(FileExists(folder / "*.out"));
  EXPECT_TRUE(FileExists(folder / "*.OUT"));
  MakeFolder(folder / "a.out");  // listed before b.out
  EXPECT_FALSE(FileExists(folder / "*.out"));
  EXPECT_FALSE(FileExists(folder / "missing/*.out"));
}

TEST(ListMatchingEntriesTest, SortedByteOrderWithoutDotEntries) {
  TempFolder folder;
#ifdef _WIN32
  // Windows' names are UTF-8 here, and one name in two letter cases is one file.
  const std::vector<std::string> written = {"b.txt",     "А.TXT", "c.tx",
                                            "а.txt.bak", "a.txt", "Ab.Txt"};
  // Capital A (0x41) sorts before small a (0x61), and the Cyrillic name comes last because its
  // UTF-8 bytes lie above ASCII.
  const std::vector<std::string> matching = {"Ab.Txt", "a.txt", "b.txt", "А.TXT"};
#else
  // A.TXT and a.txt must be two files here, so the test needs a folder on a file system that tells
  // letter case apart.
  const std::vector<std::string> written = {"b.txt", "A.TXT", "c.tx", "\xC0.txt", "a.txt"};
  const std::vector<std::string> matching = {"A.TXT", "a.txt", "b.txt", "\xC0.txt"};
#endif
  for (const std::string& name : written)
    WriteFile(folder / name, "");
  std::vector<std::string> names;
  for (const auto& entry : ListMatchingEntries(folder / "*.txt"))
    names.push_back(entry.name);
  EXPECT_EQ(names, matching);
  EXPECT_TRUE(ListMatchingEntries(folder / "*.srt").empty());
}

#ifdef _WIN32
// Drive letters and UNC shares are roots; a file's folder at a drive's root keeps its "\\",
// since "C:" alone is that drive's current folder.
TEST(WindowsPathsTest, DrivesAndSharesAreRoots) {
  // "D:film.txt" counts as absolute even without a backslash, and its folder stays "D:"; a bare
  // name gives ".".
  const struct {
    std::string path;
    bool absolute;
    std::string folder;
  } cases[] = {
      {"C:\\film.txt", true, "C:\\"},
      {"C:\\subs\\film.txt", true, "C:\\subs"},
      {"\\\\server\\share\\film.txt", true, "\\\\server\\share"},
      {"\\film.txt", true, "\\"},
      {"D:film.txt", true, "D:"},
      {"subs\\film.txt", false, "subs"},
      {"film.txt", false, "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}
#endif

TEST(RemoveFileTest, DeletesOneFileAndNeverExpandsWildcards) {
  TempFolder folder;
  WriteFile(folder / "a.len", "x");
  EXPECT_FALSE(RemoveFile(folder / "*.len"));
  EXPECT_TRUE(test_support::Exists(folder / "a.len"));
  EXPECT_TRUE(RemoveFile(folder / "a.len"));
  EXPECT_FALSE(test_support::Exists(folder / "a.len"));
  // Removing a file that is already gone reports false, as does an empty path.
  EXPECT_FALSE(RemoveFile(folder / "a.len"));
  EXPECT_FALSE(RemoveFile(""));
}

}  // namespace
}  // namespace kestro
