#include "platform/pending_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support
namespace fs = std::filesystem;

// Names a pending file holding "new" as folder/name; "" when that worked, else the reason.
std::string NameNew(const TempFolder& folder, Naming naming) {
  // The object lives inside the try block, so when an error is caught its destructor has already
  // run and callers can inspect the folder at once. Errors from creating, writing and naming all
  // come back as a reason.
  try {
    PendingFile file(folder.path(), "name");
    file.Write("new");
    file.NameAs(folder / "name", naming);
    return "";
  } catch (const FileError& error) {
    return error.reason();
  }
}

// What is at the name decides: kNew takes nothing over and says what is there; kReplace
// takes over files and links (the link itself), and refuses folders and special files.
TEST(PendingFileTest, WhatIsAtTheNameDecides) {
  const struct Case {
    const char* what;
    Naming naming;
    std::string reason;  // "" when the naming succeeds
  } cases[] = {
      {"nothing", Naming::kNew, ""},
      {"file", Naming::kNew, "File exists"},
      {"folder", Naming::kNew, "Is a directory"},
#ifdef _WIN32  // symbolic links need a privilege there, and FIFOs are no files
      {"nothing", Naming::kReplace, ""},
      {"file", Naming::kReplace, ""},
      {"folder", Naming::kReplace, "Is a directory"},
      // The read-only attribute refuses a replacement as the permission bits do here.
      {"read-only file", Naming::kReplace, "Permission denied"},
#else
      {"dangling link", Naming::kNew, "is a symbolic link to a missing file"},
      {"link to file", Naming::kNew, "is a symbolic link to an existing file"},
      {"link to folder", Naming::kNew, "is a symbolic link to a folder"},
      {"nothing", Naming::kReplace, ""},
      {"file", Naming::kReplace, ""},
      {"dangling link", Naming::kReplace, ""},
      {"link to file", Naming::kReplace, ""},
      {"folder", Naming::kReplace, "Is a directory"},
      {"fifo", Naming::kReplace, "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string what = c.what;
    WriteFile(folder / "victim", "old");
    fs::create_directory(folder / "dir");
    if (what == "file") WriteFile(folder / "name", "old");
    if (what == "folder") fs::create_directory(folder / "name");
#ifdef _WIN32
    if (what == "read-only file") {
      WriteFile(folder / "name", "old");
      fs::permissions(folder / "name", fs::perms::owner_read);
    }
#else
    if (what == "dangling link") fs::create_symlink(folder / "gone", folder / "name");
    if (what == "link to file") fs::create_symlink(folder / "victim", folder / "name");
    if (what == "link to folder") fs::create_symlink(folder / "dir", folder / "name");
    if (what == "fifo") {
      ASSERT_EQ(::mkfifo((folder / "name").c_str(), 0600), 0);
    }
#endif
    const auto before = NamesIn(folder.path());

    EXPECT_EQ(NameNew(folder, c.naming), c.reason) << c.what;
    EXPECT_EQ(ReadFile(folder / "victim"), "old") << c.what << ": written through a link";
    EXPECT_EQ(NamesIn(folder.path()).size(), before.size() + (what == "nothing" ? 1 : 0))
        << c.what << ": something left behind";
    if (c.reason.empty()) {
      EXPECT_FALSE(fs::is_symlink(folder / "name")) << c.what;
      EXPECT_EQ(ReadFile(folder / "name"), "new") << c.what;
    } else if (what == "file" || what == "read-only file") {
      EXPECT_EQ(ReadFile(folder / "name"), "old");
    }
  }
}

#ifndef _WIN32  // Windows keeps no permission bits; the read-only case is above
TEST(PendingFileTest, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  WriteFile(folder / "name", "old");
  ::chmod((folder / "name").c_str(), 0640);
  EXPECT_EQ(NameNew(folder, Naming::kReplace), "");
  EXPECT_EQ(fs::status(folder / "name").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

// Dropped, named or failed: no passing file stays in the folder.
TEST(PendingFileTest, NothingIsLeftBehind) {
  TempFolder folder;
  {
    // The inner block ends the object's life before the folder is examined.
    PendingFile dropped(folder.path(), "dropped");
    dropped.Write("bytes");
  }
  EXPECT_TRUE(NamesIn(folder.path()).empty());
  fs::create_directory(folder / "name");
  // The naming fails after the bytes were written, so the passing file has to be removed on the
  // error path too; only the obstructing folder remains.
  EXPECT_EQ(NameNew(folder, Naming::kReplace), "Is a directory");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"name"});
}

TEST(PendingFileTest, NamedInAnotherFolderByCopying) {
  TempFolder folder;
  TempFolder other;
  PendingFile file(folder.path(), "moved");
  file.Write(std::string(3 << 20, 'x'));
  // The third argument is added after the bytes already written: 3 MiB of "x", then "tail".
  file.NameAs(other / "moved", Naming::kNew, "tail");
  EXPECT_EQ(ReadFile(other / "moved"), std::string(3 << 20, 'x') + "tail");
  // The object is still in scope here, so the passing file must be gone once NameAs returns, not
  // just after the destructor.
  EXPECT_TRUE(NamesIn(folder.path()).empty());
}

TEST(PendingFileTest, AMissingFolderIsTheError) {
  TempFolder folder;
  try {
    PendingFile file(folder / "missing", folder / "missing/film.out");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), folder / "missing/film.out");
    EXPECT_EQ(error.reason(), "No such file or directory");
  }
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
// An input that a link leads to is updated where it lies; the link stays a link.
TEST(ReplaceFileTest, ALinkKeepsLeadingToTheUpdatedFile) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteFile(elsewhere / "film.txt", "old");
  ::chmod((elsewhere / "film.txt").c_str(), 0600);
  fs::create_symlink(elsewhere / "film.txt", folder / "film.txt");
  WriteFile(folder / "film.out", "new");
  ASSERT_TRUE(ReplaceFile(folder / "film.out", folder / "film.txt"));
  EXPECT_TRUE(fs::is_symlink(folder / "film.txt"));
  EXPECT_EQ(ReadFile(elsewhere / "film.txt"), "new");
  EXPECT_EQ(fs::status(elsewhere / "film.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.txt"});
}
#endif

}  // namespace
}  // namespace kestro
