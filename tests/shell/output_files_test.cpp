#include "shell/output_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

class RenameTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string input = folder / "film.txt";
  std::string output = folder / "film.out";
  RecordingHost host;
};

TEST_F(RenameTest, ReplacesTheInputByTheOutput) {
  WriteFile(input, "old");
  WriteFile(output, "new");
  RenameOutFile(output, input, true, host);
  EXPECT_EQ(ReadFile(input), "new");
  EXPECT_FALSE(Exists(output));
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(RenameTest, MissingSourceOrEqualPaths) {
  WriteFile(input, "old");
  RenameOutFile(output, input, true, host);
  RenameOutFile(input, input, true, host);
  EXPECT_EQ(host.Messages(), Events{"Source File Not Present!!!"});
  EXPECT_EQ(ReadFile(input), "old");
  RenameOutFile(output, input, false, host);
  EXPECT_EQ(host.Messages().size(), 1u);
}

TEST_F(RenameTest, WriteProtectedDestinationIsRefusedAndTheSourceStays) {
  WriteFile(input, "old");
  WriteFile(output, "new");
  ::chmod(input.c_str(), 0444);
  RenameOutFile(output, input, true, host);
  EXPECT_EQ(host.Messages(), Events{"Destination File Not Deleted!!!"});
  EXPECT_EQ(ReadFile(input), "old");
  EXPECT_EQ(ReadFile(output), "new");
}

// The old way deleted the destination before renaming: a rename that then failed lost the
// input. Now a failed rename leaves both files as they were. A rename across file systems
// fails while both files are ordinary and writable.
TEST_F(RenameTest, FailedRenameKeepsTheDestination) {
  struct stat shm {};
  struct stat tmp {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.path().c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
  }
  const std::string source = "/dev/shm/kestro-rename-test.out";
  WriteFile(source, "new");
  WriteFile(input, "old");
  RenameOutFile(source, input, true, host);
  EXPECT_EQ(host.Messages(), Events{"File Not Renamed!!!"});
  EXPECT_EQ(ReadFile(input), "old");
  EXPECT_EQ(ReadFile(source), "new");
  ::unlink(source.c_str());
}

TEST_F(RenameTest, MaskPathsAreNeverExpanded) {
  // Directory mode switched off leaves masks in the field and OutFileName.
  WriteFile(input, "old");
  WriteFile(output, "new");
  RenameOutFile(folder / "*.out", folder / "*.txt", true, host);
  EXPECT_EQ(host.Messages(), Events{"Destination File Not Deleted!!!"});
  EXPECT_EQ(ReadFile(input), "old");
  EXPECT_EQ(ReadFile(output), "new");
}

TEST(RemoveFileTest, DeletesOrSays) {
  TempFolder folder;
  RecordingHost host;
  WriteFile(folder / "film.len", "x");
  RemoveFile(folder / "film.len", true, host);
  EXPECT_FALSE(Exists(folder / "film.len"));
  RemoveFile(folder / "film.len", true, host);
  EXPECT_EQ(host.Messages(), Events{"Source File Not Present!!!"});
  WriteFile(folder / "a.len", "x");
  RemoveFile(folder / "*.len", true, host);  // a mask names no one file
  EXPECT_TRUE(Exists(folder / "a.len"));
  EXPECT_EQ(host.Messages().back(), "File Not Deleted!!!");
}

TEST(UpdateOutFileIndicatorTest, FollowsTheOutputPath) {
  TempFolder folder;
  ShellState state;
  state.outFileName = folder / "film.out";
  UpdateOutFileIndicator(state);
  EXPECT_FALSE(state.outFileIndicator);
  WriteFile(folder / "film.out", "");
  UpdateOutFileIndicator(state);
  EXPECT_TRUE(state.outFileIndicator);
  state.outFileName = folder / "*.out";  // in directory mode: the first entry listed
  UpdateOutFileIndicator(state);
  EXPECT_TRUE(state.outFileIndicator);
}

}  // namespace
}  // namespace kestro
