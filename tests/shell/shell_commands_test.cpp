#include "shell/shell_commands.hpp"

#include "shell/directory_run.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

class ShellCommandsTest : public ::testing::Test {
 protected:
  // A refused path gives no return value to test; it shows as a message in the host and as a state
  // that keeps its former output path.
  void Accept(const std::string& path) {
    state.fileField = path;
    OpenFilePath(state, host);
  }

  TempFolder folder;
  ShellState state;
  RecordingHost host;
};

TEST_F(ShellCommandsTest, OpenFilePathRefusesWrongAndMissingPaths) {
  WriteFile(folder / "film.txt", "x");
  Accept("");
  // The space lands in front of the whole absolute path, since / binds tighter than +. The file
  // exists, yet the path is called wrong, not missing.
  Accept(" " + folder / "film.txt");
  Accept(folder / "missing.txt");
  EXPECT_EQ(host.Messages(),
            (Events{"Path to File is Wrong!", "Path to File is Wrong!", "File not Exists!"}));
  EXPECT_EQ(state.outFileName, "");
  EXPECT_EQ(state.lastDir, "");
  Accept(folder / "film.txt");
  EXPECT_EQ(state.outFileName, folder / "film.out");
  EXPECT_EQ(state.lastDir, folder.path());
  EXPECT_EQ(state.currentExtension, "txt");
  EXPECT_FALSE(state.outFileIndicator);
}

TEST_F(ShellCommandsTest, DirectoryModeSwitch) {
  WriteFile(folder / "film.txt", "x");
  Accept(folder / "film.txt");
  SwitchDirectoryMode(state, true);
  EXPECT_EQ(state.fileField, folder / "*.txt");
  EXPECT_EQ(state.outFileName, folder / "*.out");
  EXPECT_EQ(state.SubExtText(), "*.txt");
  SwitchDirectoryMode(state, false);
  EXPECT_EQ(state.OutExtText(), "*.out");
  EXPECT_EQ(state.fileField, folder / "*.txt");  // the field keeps the mask

  ShellState other;
  other.fileField = folder / "film.sub";
  SwitchDirectoryMode(other, true);
  EXPECT_EQ(other.subExtIndex, -1);
  EXPECT_EQ(other.fileField, folder.path() + kPathSeparator);
  EXPECT_EQ(other.outFileName, ".out");
  ShellState empty;
  SwitchDirectoryMode(empty, true);
  EXPECT_EQ(empty.SubExtText(), "*.txt");
  // Accepting a path in directory mode turns the field into the mask.
  ShellState dir;
  dir.directoryMode = true;
  dir.fileField = folder / "FILM.TX";
  WriteFile(folder / "FILM.TX", "x");
  OpenFilePath(dir, host);
  EXPECT_EQ(dir.fileField, folder / "*.tx");
}

TEST_F(ShellCommandsTest, SingleFileCommandsAndTheIndicator) {
  WriteFile(folder / "film.txt", "Hello ,world\r\n");
  Accept(folder / "film.txt");
  // The command also moves the output extension to *.fix. The delete further down depends on that,
  // as it takes the file to remove from this selection.
  RunShellCommand(ShellCommand::kFixDelimiters, state, host);
  EXPECT_TRUE(state.outFileIndicator);
  EXPECT_EQ(state.OutExtText(), "*.fix");
  RunShellCommand(ShellCommand::kRenameOut, state, host);
  EXPECT_EQ(ReadFile(folder / "film.txt"), "Hello, world\r\n");
  EXPECT_FALSE(state.outFileIndicator);
  // Delete File: with "*.fix" deletes the log beside the output path.
  RunShellCommand(ShellCommand::kDelete, state, host);
  EXPECT_FALSE(Exists(folder / "film.fix"));
  state.outExtIndex = -1;  // no mask: nothing is named, nothing deleted
  RunShellCommand(ShellCommand::kDelete, state, host);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ShellCommandsTest, DirectoryRunsVisitEveryMatchingFile) {
#ifdef _WIN32
  const std::string russian = "а";  // names are UTF-8 there, and a lone 0xE0 no name
#else
  const std::string russian = "\xE0";
#endif
  for (const std::string& name :
       std::vector<std::string>{"a.txt", "B.TXT", "c d.txt", russian + ".txt", "e.tx", "note"}) {
    WriteFile(folder / name, "x  y\r\n");
  }
  MakeFolder(folder / "dir.txt");
  state.fileField = folder / "whatever.txt";
  SwitchDirectoryMode(state, true);
  RunShellCommand(ShellCommand::kCorrection, state, host);
  for (const std::string& out :
       std::vector<std::string>{"a.out", "B.out", "c d.out", russian + ".out"}) {
    EXPECT_EQ(ReadFile(folder / out), "x y\r\n") << out;
  }
  EXPECT_FALSE(Exists(folder / "e.out"));
  EXPECT_FALSE(state.statusIndicatorShown);
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_TRUE(state.outFileIndicator);
  // The outputs replace their inputs, then "*.corr" deletes every log of the folder.
  RunShellCommand(ShellCommand::kRenameOut, state, host);
  EXPECT_EQ(ReadFile(folder / "c d.txt"), "x y\r\n");
  state.outExtIndex = OutExtIndex("*.corr");
  RunShellCommand(ShellCommand::kDelete, state, host);
  EXPECT_FALSE(Exists(folder / "a.corr"));
  EXPECT_FALSE(state.outFileIndicator);
}

#ifdef _WIN32
// A folder run over a UNC share keeps the two separators the share's name starts with.
TEST(DirectoryPatternTest, AShareKeepsItsLeadingSeparators) {
  EXPECT_EQ(DirectoryPattern("\\\\server\\share\\", "*.txt"), "\\\\server\\share\\*.txt");
  EXPECT_EQ(DirectoryPattern("C:\\subs\\\\", "*.txt"), "C:\\subs\\*.txt");
}
#endif

// The failing run leaves the input whole and the status indicator on, so the name of the file it
// stopped at can still be read. The state is set by hand here, without SwitchDirectoryMode.
TEST_F(ShellCommandsTest, AShortNameEndsTheRunWithAFileError) {
  WriteFile(folder / "a.tx", "x\r\n");
  state.fileField = folder / "*.tx";
  state.directoryMode = true;
  state.subExtIndex = 1;
  EXPECT_ANY_THROW(RunShellCommand(ShellCommand::kToOneLine, state, host));
  EXPECT_TRUE(state.statusIndicatorShown);  // stays with the last name
  EXPECT_EQ(state.statusIndicatorText, "a.tx");
  EXPECT_EQ(ReadFile(folder / "a.tx"), "x\r\n");
}

TEST_F(ShellCommandsTest, AllInOneChangesTheInputFourTimesAndLeavesNoOutput) {
  WriteFile(folder / "film.txt", "1\r\nHello ,world  \x96 one\r\ntwo\r\n");
  state.options.sedSubLineLength = 10;
  Accept(folder / "film.txt");
  RunShellCommand(ShellCommand::kAllInOne, state, host);
  // The three lines are joined to "1 Hello, world - one two" and cut at 10 characters. "1 Hello,"
  // has 8 and the next word would make 14; "world -" has 7 and the next word would make 11; "one
  // two" is the rest.
  EXPECT_EQ(ReadFile(folder / "film.txt"), "1 Hello,\r\nworld -\r\none two\r\n\r\n");
  EXPECT_FALSE(Exists(folder / "film.out"));
  EXPECT_TRUE(host.Messages().empty());
}

// With the Russian typography rules a subtitle an editor already broke within the length
// and the line count keeps its lines; the others are joined and cut by the rules.
TEST_F(ShellCommandsTest, AllInOneWithTheRussianRulesKeepsWellBrokenSubtitles) {
  const std::string input = Cp1251(
      "Мы шли вдоль реки,\r\nа потом пошли в лес.\r\n\r\n"
      "Мне нужно-то всего около 100 000 фунтов, и я\r\nуеду отсюда навсегда.\r\n");
  for (const bool rules : {false, true}) {
    // The chain leaves its result in the input, so the second pass needs the original text again.
    // Joined, the first subtitle has 39 characters and fits one line of 42. The second starts with
    // a line of 44, so it is cut anew in both passes: plainly after the conjunction, at exactly
    // 42, or by the rules after the comma, at 40.
    WriteFile(folder / "film.txt", input);
    state.options.sedSubLineLength = 42;
    state.options.sedSubLineCount = 2;
    state.options.RussianTypography = rules;
    Accept(folder / "film.txt");
    RunShellCommand(ShellCommand::kAllInOne, state, host);
    EXPECT_EQ(ReadFile(folder / "film.txt"),
              rules ? Cp1251("Мы шли вдоль реки,\r\nа потом пошли в лес.\r\n\r\n"
                             "Мне нужно-то всего около 100 000 фунтов,\r\n"
                             "и я уеду отсюда навсегда.\r\n\r\n")
                    : Cp1251("Мы шли вдоль реки, а потом пошли в лес.\r\n\r\n"
                             "Мне нужно-то всего около 100 000 фунтов, и\r\n"
                             "я уеду отсюда навсегда.\r\n\r\n"));
  }
}

// The old chain put an output that was there before it in place of the input, silently.
TEST_F(ShellCommandsTest, AllInOneNeverPutsAnOlderOutputInPlaceOfTheInput) {
  WriteFile(folder / "film.txt", "input\r\n");
  WriteFile(folder / "film.out", "older output\r\n");
  Accept(folder / "film.txt");
  RunShellCommand(ShellCommand::kAllInOne, state, host);
  EXPECT_EQ(host.Messages(), Events{"Output File Exist!!!"});
  EXPECT_EQ(ReadFile(folder / "film.txt"), "input\r\n");
  EXPECT_EQ(ReadFile(folder / "film.out"), "older output\r\n");

  WriteFile(folder / "other.txt", "a ,b\r\n");
  SwitchDirectoryMode(state, true);
  RunShellCommand(ShellCommand::kAllInOne, state, host);
  EXPECT_EQ(ReadFile(folder / "film.txt"), "input\r\n");  // passed over for the whole chain
  EXPECT_EQ(ReadFile(folder / "film.out"), "older output\r\n");
  EXPECT_EQ(ReadFile(folder / "other.txt"), "a,b\r\n\r\n");
  EXPECT_FALSE(Exists(folder / "other.out"));
}

// The conversions work on the field's file, never over its folder, and the out-file
// indicator follows them.
TEST_F(ShellCommandsTest, ConversionsRunOnTheFieldAlsoInDirectoryMode) {
  WriteFile(folder / "film.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");  // Привет
  Accept(folder / "film.txt");
  RunShellCommand(ShellCommand::kConvert, state, host, 19);  // win1251 to koi8-r
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xF0\xD2\xC9\xD7\xC5\xD4\r\n");
  EXPECT_TRUE(state.outFileIndicator);

  WriteFile(folder / "unix.txt", "a\nb\n");
  // The field becomes the mask *.txt, which matches unix.txt. A conversion that walked the folder
  // would therefore create unix.out.
  SwitchDirectoryMode(state, true);
  RunShellCommand(ShellCommand::kUnixToDos, state, host);
  EXPECT_FALSE(Exists(folder / "unix.out"));
}

TEST_F(ShellCommandsTest, AllInOneOnATxFileChangesNothing) {
  WriteFile(folder / "film.tx", "a ,b\r\n");
  Accept(folder / "film.tx");
  // An exception leaving the command would fail the test, so the file must be passed over without
  // one, unlike the directory run on a.tx above.
  RunShellCommand(ShellCommand::kAllInOne, state, host);
  EXPECT_EQ(ReadFile(folder / "film.tx"), "a ,b\r\n");
  EXPECT_FALSE(Exists(folder / "film.out"));
}

}  // namespace
}  // namespace kestro
