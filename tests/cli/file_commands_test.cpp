/*
 * Runs the commands on real files in temporary folders and checks the files they leave along with
 * the status and messages. Each test has its own folder, but the runs within a test share it and
 * can build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/exit_status.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

using Result = test_support::CliResult;

TEST(FileCommandsTest, DirectoryRunsOverAFolder) {
  TempFolder folder;
  for (const char* name : {"a.txt", "b c.TXT", "skip.srt"})
    WriteFile(folder / name, "x  y\r\n");
  // The mask *.txt ignores case, so it takes b c.TXT too, and it leaves skip.srt alone.
  const Result result = RunCli({"--dir", "correct", folder / "*.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(folder / "a.out"), "x y\r\n");
  EXPECT_EQ(ReadFile(folder / "b c.out"), "x y\r\n");
  EXPECT_FALSE(Exists(folder / "skip.out"));
  // Puts each .out from the run before in the place of its .txt, which is why a.txt now has a
  // single space.
  EXPECT_EQ(RunCli({"--dir", "rename-out", folder / "*.txt"}).status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "a.txt"), "x y\r\n");
  EXPECT_EQ(RunCli({"--dir", "delete", "--mask", "*.corr", folder / "*.txt"}).status,
            kExitCompleted);
  EXPECT_FALSE(Exists(folder / "a.corr"));
  EXPECT_TRUE(Exists(folder / "skip.srt"));
}

TEST(FileCommandsTest, AllInOneAndItsRefusal) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  EXPECT_EQ(RunCli({"all-in-one", folder / "film.txt"}).status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.txt"), "a,b\r\n\r\n");
  // An output file in the way must stop the command before it touches the input, which the last
  // check finds as the first run left it.
  WriteFile(folder / "film.out", "older");
  const Result refused = RunCli({"all-in-one", folder / "film.txt"});
  EXPECT_EQ(refused.status, kExitStoppedEarly);
  EXPECT_EQ(refused.err, "Output File Exist!!!\n");
  EXPECT_EQ(ReadFile(folder / "film.txt"), "a,b\r\n\r\n");
}

TEST(FileCommandsTest, RenameAndDeleteSayWhatStoppedThem) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "x");
  const Result rename = RunCli({"rename-out", folder / "film.txt"});
  EXPECT_EQ(rename.status, kExitStoppedEarly);
  EXPECT_EQ(rename.err, "Source File Not Present!!!\n");
  WriteFile(folder / "film.len", "x");
  EXPECT_EQ(RunCli({"delete", "--mask", "*.LEN", folder / "film.txt"}).status, kExitCompleted);
  EXPECT_FALSE(Exists(folder / "film.len"));
  // The lists hold strings, not views, because the paths are built on the spot and views of them
  // would dangle.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"delete", folder / "film.txt"},
           {"delete", "--mask", "*.xyz", folder / "film.txt"},
           {"--dir", "to-one-line", folder / "*.sub"},
           {"--dir", "convert", "--from", "win1251", "--to", "utf8", folder / "*.txt"},
           {"--dir", "to-one-line", folder / "*.txt", "--out", folder / "x"},
       }) {
    EXPECT_EQ(RunCli(args).status, kExitUsageError) << args[1];
  }
}

TEST(FileCommandsTest, OptionsFromASettingsFileThenSet) {
  TempFolder folder;
  WriteFile(folder / "set.ini", "[Settings]\r\nFirstNumber=0\r\nSubLineLength=5\r\n");
  WriteFile(folder / "film.txt", "text\r\n12\r\nmore\r\n");
  EXPECT_EQ(RunCli({"--settings", folder / "set.ini", "to-one-line", folder / "film.txt"}).status,
            kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "text 12 more\r\n\r\n");
  EXPECT_EQ(RunCli({"--settings", folder / "set.ini", "--set", "FirstNumber=1", "to-one-line",
                    folder / "film.txt", "--out", folder / "second.out"})
                .status,
            kExitCompleted);
  // --set overrides the settings file: with FirstNumber=1 the number begins a new line.
  EXPECT_EQ(ReadFile(folder / "second.out"), "text\r\n12 more\r\n\r\n");
  // A missing settings file is a file error; the command does not fall back on the defaults.
  EXPECT_EQ(
      RunCli({"--settings", folder / "missing.ini", "to-one-line", folder / "film.txt"}).status,
      kExitFileError);
}

}  // namespace
}  // namespace kestro::cli
