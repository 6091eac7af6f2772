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

TEST(OperationCommandsTest, FixDelimitersWritesOutputLogAndStatus) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "Hello ,world\r\nab,cd\r\n");
  const Result result = RunCli({"fix-delimiters", folder / "film.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "Hello, world\r\nab, cd\r\n");
  EXPECT_TRUE(Exists(folder / "film.fix"));
  EXPECT_EQ(result.out, ">> 2 Fixed Strings\n");
  EXPECT_EQ(result.err, "");

  // A second run finds the output there and stops at the guard.
  const Result again = RunCli({"fix-delimiters", folder / "film.txt"});
  EXPECT_EQ(again.status, kExitStoppedEarly);
  EXPECT_EQ(again.err, "Output File Exist!!!\n");
  EXPECT_EQ(again.out, "");
}

TEST(OperationCommandsTest, MessagesGoToStderrOneLineEach) {
  TempFolder folder;
  WriteFile(folder / "film.srt", "x\r\n");
  const Result rejected = RunCli({"to-one-line", folder / "film.srt"});
  EXPECT_EQ(rejected.status, kExitStoppedEarly);
  EXPECT_EQ(rejected.err, "Not Support File extension: srt\nNull Full-length-file\n");
  EXPECT_FALSE(Exists(folder / "film.out"));

  WriteFile(folder / "calm.txt", "Hello, world\r\n");
  const Result calm = RunCli({"fix-delimiters", folder / "calm.txt"});
  EXPECT_EQ(calm.status, kExitCompleted);
  EXPECT_EQ(calm.err, "Null Fix-length-file\n");
  EXPECT_FALSE(Exists(folder / "calm.out"));
}

TEST(OperationCommandsTest, ToOneLineHonoursOutAndSettings) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "text\r\n12\r\nmore\r\n");
  const Result result =
      RunCli({"--set", "FirstNumber=0", "--set", "SubtitleFullLength=3", "to-one-line",
              folder / "film.txt", "--out", folder / "joined.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "joined.txt"), "text 12 more\r\n\r\n");
  EXPECT_FALSE(Exists(folder / "film.out"));
  EXPECT_EQ(ReadFile(folder / "film.full"),
            "1 = Subtitle Full Length is 4 > 3\r\n"
            "3 = Subtitle Full Length is 4 > 3\r\n");
  EXPECT_EQ(result.out, "");
}

TEST(OperationCommandsTest, MissingInputStopsAndUnwritableOutputFails) {
  TempFolder folder;
  EXPECT_EQ(RunCli({"to-one-line", folder / "missing.txt"}).status, kExitStoppedEarly);
  WriteFile(folder / "film.txt", "x\r\n");
  const Result failed =
      RunCli({"to-one-line", folder / "film.txt", "--out", folder / "no/dir/film.out"});
  EXPECT_EQ(failed.status, kExitFileError);
  EXPECT_NE(failed.err.find("No such file or directory"), std::string::npos);
}

TEST(OperationCommandsTest, PathCountIsAUsageError) {
  EXPECT_EQ(RunCli({"to-one-line"}).status, kExitUsageError);
  EXPECT_EQ(RunCli({"fix-delimiters", "a.txt", "b.txt"}).status, kExitUsageError);
}

// The log is written after the output: an output at the log's path would be lost.
TEST(OperationCommandsTest, OutputAtTheLogPathIsRefused) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  EXPECT_EQ(RunCli({"to-one-line", folder / "film.txt", "--out", folder / "film.full"}).status,
            kExitUsageError);
  EXPECT_EQ(RunCli({"fix-delimiters", folder / "film.txt", "--out", folder / "film.fix"}).status,
            kExitUsageError);
  EXPECT_FALSE(Exists(folder / "film.fix"));
  EXPECT_EQ(RunCli({"fix-delimiters", folder / "film.txt", "--out", folder / "film.full"}).status,
            kExitCompleted);
}

TEST(OperationCommandsTest, SetLengthCutsAndLogsWhenAsked) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "1\r\naa bb cc dd\r\n");
  const Result result = RunCli({"set-length", folder / "film.txt", "--set", "SubLineLength=5",
                                "--set", "WriteLogOnSetLength=1", "--set", "SubLineCount=1"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "1\r\naa bb\r\ncc dd\r\n");
  EXPECT_EQ(ReadFile(folder / "film.log"), "1 = 2 lines\r\n");
  EXPECT_EQ(result.err, "");
}

TEST(OperationCommandsTest, CorrectAndTestLengthOnRealFiles) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "1\r\n  two  words\r\n");
  const Result corrected = RunCli({"correct", folder / "film.txt"});
  EXPECT_EQ(corrected.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "1\r\ntwo words\r\n");
  EXPECT_EQ(corrected.out, "Line Number = 2\n");

  const Result tested = RunCli({"test-length", folder / "film.txt", "--set", "SubLineLength=5"});
  EXPECT_EQ(tested.status, kExitCompleted);
  EXPECT_EQ(tested.out, ">>> 2 Wrong Subtitles\n");
  EXPECT_TRUE(Exists(folder / "film.len"));
  EXPECT_EQ(RunCli({"test-length", folder / "film.txt", "--out", folder / "x"}).status,
            kExitUsageError);
}

TEST(ConversionCommandsTest, ConvertBetweenPages) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");  // Привет
  EXPECT_EQ(RunCli({"convert", "--from", "win1251", "--to", "koi8-r", folder / "film.txt"}).status,
            kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xF0\xD2\xC9\xD7\xC5\xD4\r\n");
  EXPECT_EQ(RunCli({"convert", "--from=WIN1251", "--to=utf8", folder / "film.txt", "--out",
                    folder / "film.utf8"})
                .status,
            kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.utf8"),
            "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
  const Result exists =
      RunCli({"convert", "--from", "win1251", "--to", "cp866", folder / "film.txt"});
  EXPECT_EQ(exists.status, kExitStoppedEarly);
  EXPECT_EQ(exists.err, "Output File Exist!!!\n");
}

TEST(ConversionCommandsTest, PairsOutsideTheTableAreUsageErrors) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"convert", "--from", "cp866", "--to", "utf8", "x.txt"},
           {"convert", "--from", "utf8", "--to", "mac", "x.txt"},
           {"convert", "--from", "koi8-r", "--to", "koi8-r", "x.txt"},
           {"convert", "--from", "latin1", "--to", "win1251", "x.txt"},
           {"convert", "--to", "win1251", "x.txt"},
           {"unix-to-dos", "--from", "cp866", "x.txt"},
       }) {
    EXPECT_EQ(RunCli(args).status, kExitUsageError) << args[2];
  }
}

TEST(ConversionCommandsTest, UnixToDosAndHtmlSpaceFix) {
  TempFolder folder;
  WriteFile(folder / "unix.txt", "a\nb\n");
  EXPECT_EQ(RunCli({"unix-to-dos", folder / "unix.txt"}).status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "unix.out"), "a\r\nb\r\n");
  WriteFile(folder / "dos.txt", "a\r\n");
  const Result refused = RunCli({"unix-to-dos", folder / "dos.txt"});
  EXPECT_EQ(refused.err, "This is No Unix-formatted file!\n");
  EXPECT_FALSE(Exists(folder / "dos.out"));
  WriteFile(folder / "page.html", "<p>a\r\nb\r\n");
  EXPECT_EQ(RunCli({"html-space-fix", folder / "page.html"}).status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "page.out"), "<p>a \r\nb \r\n");
}

}  // namespace
}  // namespace kestro::cli
