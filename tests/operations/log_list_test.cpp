#include "operations/log_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_error.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using testing::ReadFile;
using testing::TempFolder;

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

// Past its memory limit the list moves entries to a temporary file; the saved log is the
// same, and it can be saved again after more entries.
TEST(LogListTest, SpilledEntriesSaveTheSame) {
  TempFolder folder;
  LogList log(/*memoryLimit=*/64);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string entry = std::to_string(i) + " = entry";
    log.Add(entry);
    expected += entry + "\r\n";
  }
  log.SaveTo(folder / "a.log");
  EXPECT_EQ(ReadFile(folder / "a.log"), expected);
  log.Add("last");
  log.SaveTo(folder / "b.log");
  EXPECT_EQ(ReadFile(folder / "b.log"), expected + "last\r\n");
  EXPECT_EQ(log.size(), 1001u);
}

TEST(LogListTest, UnwritableLogIsAnError) {
  TempFolder folder;
  LogList log;
  log.Add("x");
  EXPECT_THROW(log.SaveTo(folder / "missing/film.log"), FileError);
}

}  // namespace
}  // namespace kestro
