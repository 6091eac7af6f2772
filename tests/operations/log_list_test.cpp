#include "operations/log_list.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/file_error.hpp"
#include "support/temp_folder.hpp"
#include "support/unprivileged.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

TEST(LogListTest, SavesEntriesInOrderWithCrLf) {
  TempFolder folder;
  LogList log;
  EXPECT_TRUE(log.empty());
  log.Add("1 = first");
  log.Add("");
  log.Add("3 = third");
  EXPECT_EQ(log.size(), 3u);
  log.SaveTo(folder / "film.log");
  EXPECT_EQ(ReadFile(folder / "film.log"), "1 = first\r\n\r\n3 = third\r\n");
}

// Past its memory limit the list moves entries to a file without a name, in the log's
// folder or, without one, in the system's temporary folder; the saved log is the same, and
// nothing else is left in the folder.
TEST(LogListTest, SpilledEntriesSaveTheSame) {
  for (const bool inLogFolder : {true, false}) {
    TempFolder folder;
    LogList log(inLogFolder ? folder.path() : std::string(), /*memoryLimit=*/64);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
      const std::string entry = std::to_string(i) + " = entry";
      log.Add(entry);
      expected += entry + "\r\n";
    }
    log.Add("last");
    WriteFile(folder / "a.log", "an earlier log");
    log.SaveTo(folder / "a.log");
    EXPECT_EQ(ReadFile(folder / "a.log"), expected + "last\r\n") << inLogFolder;
    EXPECT_EQ(log.size(), 1001u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << inLogFolder;
  }
}

// A write-protected earlier log is written over as any file, not replaced behind its
// protection: it keeps its permissions (and, for a user who may not write it, the save
// fails).
TEST(LogListTest, WriteProtectedLogIsNotReplacedByName) {
  const auto save = [](bool mayWrite) {
    TempFolder folder;
    const std::string path = folder / "film.log";
    WriteFile(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    for (const std::size_t memoryLimit : {std::size_t{4}, LogList::kDefaultMemoryLimit}) {
      LogList log(folder.path(), memoryLimit);  // spilled to the disk, and kept in memory
      log.Add("a long entry");
      if (mayWrite) {
        log.SaveTo(path);
        EXPECT_EQ(ReadFile(path), "a long entry\r\n");
      } else {
        EXPECT_THROW(log.SaveTo(path), FileError);
        EXPECT_EQ(ReadFile(path), "old");
      }
#ifdef _WIN32  // the read-only attribute, which Windows shows as read for all
      EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                    std::filesystem::perms::others_read);
#else
      EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read);
#endif
      EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.log"});
    }
  };
#ifndef _WIN32  // the read-only attribute stops administrators too
  if (::geteuid() == 0) save(/*mayWrite=*/true);
#endif
  AsUnprivilegedUser([&] { save(/*mayWrite=*/false); });
}

// A log that cannot be saved leaves nothing behind, spilled or not.
TEST(LogListTest, UnwritableLogIsAnError) {
  TempFolder folder;
  LogList log;
  log.Add("x");
  EXPECT_THROW(log.SaveTo(folder / "missing/film.log"), FileError);
  LogList spilled(folder.path(), /*memoryLimit=*/4);
  spilled.Add("a long entry");
  EXPECT_THROW(spilled.SaveTo(folder / "missing/film.log"), FileError);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace kestro
