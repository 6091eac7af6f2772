// No command loses a file: outputs and logs appear only whole, links are never written
// through, two inputs never share an output, and every stop says why in one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/exit_status.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support
namespace fs = std::filesystem;

// In a child, after its set-up: becomes the built kestro-cli with `args`.
[[noreturn]] void BecomeProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(KESTRO_CLI_PROGRAM)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(KESTRO_CLI_PROGRAM, argv.data());
  ::_exit(127);
}

// Starts the built kestro-cli with `args` in a child, its output thrown away; with a
// file-size limit when `fileSizeLimit` is not 0.
pid_t StartProgram(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (fileSizeLimit != 0) {
      const rlimit size{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    BecomeProgram(args);
  }
  return child;
}

// The bytes a process has written so far, from /proc.
long long BytesWritten(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return -1;
}

// Waits (a few seconds at most) until `pid` has written 8 MiB; false when it did not.
bool WaitUntilWriting(pid_t pid) {
  for (int i = 0; i < 20000; ++i) {
    if (BytesWritten(pid) > (8 << 20)) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

std::string LargeSubtitles(std::size_t bytes) {
  const std::string block =
      "12\r\n\xcf\xf0\xe8\xe2\xe5\xf2 ,\xea\xe0\xea \xe4\xe5\xeb\xe0?\r\n"
      "\xc2\xf1\xb8 \xf5\xee\xf0\xee\xf8\xee.\r\n\r\n";
  std::string text;
  text.reserve(bytes + block.size());
  while (text.size() < bytes)
    text += block;
  return text;
}

// Killed while writing, a command leaves nothing under an output or log name, so a
// later rename-out finds no output to put over the input.
TEST(FileSafetyTest, AKillWhileWritingLeavesNoOutputOrLog) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  const std::string text = LargeSubtitles(std::size_t{48} << 20);
  WriteFile(input, text);
  // Every subtitle longer than 5 letters makes a log entry, so the log spills to the disk.
  const pid_t child = StartProgram({"to-one-line", input, "--set", "SubtitleFullLength=5"});
  const bool caughtWriting = WaitUntilWriting(child);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(caughtWriting && WIFSIGNALED(status)) << "the command ended before the kill";
  // Where the file system has no unnamed files, a passing name may stay; nothing else.
  std::vector<std::string> names = NamesIn(folder.path());
  std::erase_if(names, [](const std::string& name) {
    return name.starts_with(".kestro-") && name.ends_with(".part");
  });
  EXPECT_EQ(names, std::vector<std::string>{"film.txt"});
  const CliResult rename = RunCli({"rename-out", input});
  EXPECT_EQ(rename.status, kExitStoppedEarly);
  EXPECT_TRUE(ReadFile(input) == text);
}

// Starts kestro-cli reading `input` as its standard input and writing its standard output
// to `output`, with TMPDIR `temporary`.
pid_t StartOnStandardStreams(const std::vector<std::string>& args, const std::string& input,
                             int output, const std::string& temporary) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open(input.c_str(), O_RDONLY), 0);
    ::dup2(output, 1);
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    BecomeProgram(args);
  }
  return child;
}

// Stopped from outside (kill, Ctrl-C) or writing into a pipe its reader closed, a command
// on standard input leaves no private folder (with its copy of the input) behind: the stop
// ends it as a failure does, then the signal kills it; the closed pipe is an error, exit 1.
TEST(FileSafetyTest, AStopSignalOrAClosedPipeLeavesNoPrivateFolder) {
  TempFolder folder;
  TempFolder temporary;
  const std::string input = folder / "film.txt";
  WriteFile(input, LargeSubtitles(std::size_t{48} << 20));
  const int null = ::open("/dev/null", O_WRONLY);
  const pid_t child =
      StartOnStandardStreams({"fix-delimiters", "-"}, input, null, temporary.path());
  const bool caughtWriting = WaitUntilWriting(child);
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(caughtWriting) << "the command ended before the signal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(NamesIn(temporary.path()), std::vector<std::string>{});

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // nobody reads: every write fails
  const pid_t writer =
      StartOnStandardStreams({"fix-delimiters", "-"}, input, ends[1], temporary.path());
  ::close(ends[1]);
  ::waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kExitFileError);
  EXPECT_EQ(NamesIn(temporary.path()), std::vector<std::string>{});
  ::close(null);
}

// A file-size limit is an ordinary write error: one line, exit 1, nothing left.
TEST(FileSafetyTest, AFileSizeLimitIsAWriteError) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  WriteFile(input, LargeSubtitles(1 << 20));
  const pid_t child = StartProgram({"fix-delimiters", input}, 64 * 1024);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kExitFileError);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.txt"});
}

// A link at a log path is replaced by the log; the file it led to is never written.
TEST(FileSafetyTest, ALinkAtALogPathIsReplacedNotWrittenThrough) {
  const struct {
    std::vector<std::string> command;
    const char* log;
  } cases[] = {
      {{"to-one-line", "--set", "SubtitleFullLength=3"}, "film.full"},
      {{"fix-delimiters"}, "film.fix"},
      {{"correct"}, "film.corr"},
      {{"set-length", "--set", "WriteLogOnSetLength=1", "--set", "SubLineLength=8"}, "film.log"},
      {{"test-length", "--set", "SubLineLength=8"}, "film.len"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteFile(folder / "victim.txt", "keep");
    WriteFile(folder / "film.txt", "1\r\nHello ,world  and  more words\r\n");
    fs::create_symlink(folder / "victim.txt", folder / c.log);
    std::vector<std::string> args = c.command;
    args.push_back(folder / "film.txt");
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, kExitCompleted) << c.log << ": " << result.err;
    EXPECT_EQ(ReadFile(folder / "victim.txt"), "keep") << c.log;
    EXPECT_FALSE(fs::is_symlink(folder / c.log)) << c.log;
    EXPECT_NE(ReadFile(folder / c.log), "") << c.log;
  }
}

// An input that is a link: rename-out and All in One update the file it leads to, and the
// link stays.
TEST(FileSafetyTest, ALinkedInputIsUpdatedWhereItLies) {
  for (const std::string command : {"rename-out", "all-in-one"}) {
    TempFolder folder;
    TempFolder elsewhere;
    WriteFile(elsewhere / "film.txt", "a ,b\r\n");
    fs::create_symlink(elsewhere / "film.txt", folder / "film.txt");
    if (command == "rename-out") WriteFile(folder / "film.out", "a,b\r\n");
    const CliResult result = RunCli({command, folder / "film.txt"});
    EXPECT_EQ(result.status, kExitCompleted) << command << ": " << result.err;
    EXPECT_TRUE(fs::is_symlink(folder / "film.txt")) << command;
    EXPECT_EQ(ReadFile(elsewhere / "film.txt").substr(0, 5), "a,b\r\n") << command;
    EXPECT_FALSE(Exists(folder / "film.out")) << command;
  }
}

// What is not a regular file is refused with one line before anything is read; a FIFO
// does not block the command.
TEST(FileSafetyTest, InputsAndSettingsThatAreNoFilesAreRefused) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
  WriteFile(folder / "film.txt", "a\r\n");
  WriteFile(folder / "big.ini", std::string((1 << 20) + 1, ';'));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"correct", folder / "fifo.txt"},
       kExitStoppedEarly,
       "kestro-cli: " + folder / "fifo.txt" + ": not a regular file\n"},
      {{"all-in-one", folder / "fifo.txt"},
       kExitStoppedEarly,
       "kestro-cli: " + folder / "fifo.txt" + ": not a regular file\n"},
      {{"correct", "--settings", folder / "fifo.txt", folder / "film.txt"},
       kExitFileError,
       "kestro-cli: " + folder / "fifo.txt" + ": not a regular file\n"},
      {{"correct", "--settings", "/dev/zero", folder / "film.txt"},
       kExitFileError,
       "kestro-cli: /dev/zero: not a regular file\n"},
      {{"correct", "--settings", folder / "big.ini", folder / "film.txt"},
       kExitFileError,
       "kestro-cli: " + folder / "big.ini" + ": larger than 1 MiB\n"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args.back();
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_FALSE(Exists(folder / "fifo.out"));
  EXPECT_FALSE(Exists(folder / "film.out"));
}

// The stops the window makes without a word tell the command line's user why, one line
// each, with the path; control bytes in a path are escaped.
TEST(FileSafetyTest, SilentStopsSayWhy) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  fs::create_directory(folder / "dir.txt");
  const std::string missing = folder / "gone.txt";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"correct", missing}, missing + ": no such file"},
      {{"correct", folder / "dir.txt"}, folder / "dir.txt" + ": is a folder, not a file"},
      {{"correct", folder / "film.txt", "--out", ""},
       folder / "film.txt" + ": no output file name"},
      {{"correct", missing, "--out", missing},
       missing + ": the output file would be the input itself"},
      {{"correct", folder / "f*.txt"},
       folder / "f*.txt" + ": a path with '*' names no single file"},
      {{"test-length", missing}, missing + ": no such file"},
      {{"unix-to-dos", missing}, missing + ": no such file"},
      {{"convert", "--from", "koi8-r", "--to", "win1251", missing}, missing + ": no such file"},
      {{"correct", folder / "new\nline\x1b.txt"},
       folder / "new\\nline\\x1b.txt" + ": no such file"},
      {{"all-in-one", missing}, missing + ": no such file"},
      {{"all-in-one", folder / "dir.txt"}, folder / "dir.txt" + ": is a folder, not a file"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.status, kExitStoppedEarly) << c.args.back();
    EXPECT_EQ(result.err, "kestro-cli: " + c.err + "\n");
  }
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"dir.txt", "film.txt"}));
}

// Reviewer's faults: a symlinked output never lends its target; a linked input on another
// file system is updated there; a folder or a FIFO among the inputs does not stop the run
// or push a file out; a missing folder is told.
TEST(FileSafetyTest, LinksFoldersAndSpecialFilesInTheWay) {
  TempFolder folder;
  WriteFile(folder / "private.txt", "secret");
  ::chmod((folder / "private.txt").c_str(), 0600);
  WriteFile(folder / "film.txt", "a\r\n");
  fs::create_symlink(folder / "private.txt", folder / "film.out");
  EXPECT_EQ(RunCli({"rename-out", folder / "film.txt"}).status, kExitStoppedEarly);
  EXPECT_EQ(fs::status(folder / "private.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::is_symlink(folder / "film.txt"));
  EXPECT_EQ(ReadFile(folder / "film.txt"), "a\r\n");

  struct stat shm {};
  struct stat tmp {};
  if (::stat("/dev/shm", &shm) == 0 && ::stat(folder.path().c_str(), &tmp) == 0 &&
      shm.st_dev != tmp.st_dev) {
    const std::string target = "/dev/shm/kestro-test-" + std::to_string(::getpid()) + ".txt";
    WriteFile(target, "a ,b\r\n");
    fs::create_symlink(target, folder / "linked.txt");
    const CliResult chain = RunCli({"all-in-one", folder / "linked.txt"});
    EXPECT_EQ(chain.status, kExitCompleted) << chain.err;
    EXPECT_TRUE(fs::is_symlink(folder / "linked.txt"));
    EXPECT_EQ(ReadFile(target).substr(0, 5), "a,b\r\n");
    EXPECT_FALSE(Exists(folder / "linked.out"));
    fs::remove(target);
  }

  TempFolder run;
  fs::create_directory(run / "a.Txt");
  ASSERT_EQ(::mkfifo((run / "b.txt").c_str(), 0600), 0);
  WriteFile(run / "a.txt", "x  y\r\n");
  WriteFile(run / "c.txt", "x  y\r\n");
  const CliResult result = RunCli({"--dir", "correct", run / "*.txt"});
  EXPECT_EQ(result.status, kExitStoppedEarly);
  EXPECT_EQ(result.err, "kestro-cli: " + run / "b.txt" + ": not a regular file\n");
  EXPECT_EQ(ReadFile(run / "a.out"), "x y\r\n");
  EXPECT_EQ(ReadFile(run / "c.out"), "x y\r\n");

  const CliResult missing = RunCli({"--dir", "correct", folder / "gone/*.txt"});
  EXPECT_EQ(missing.status, kExitStoppedEarly);
  EXPECT_EQ(missing.err, "kestro-cli: " + folder / "gone" + ": no folder that can be read\n");
}

// An output path that is a folder or a dangling link is named for what it is.
TEST(FileSafetyTest, AnOutputPathInTheWayIsNamedForWhatItIs) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  fs::create_directory(folder / "dir.out");
  fs::create_symlink(folder / "gone", folder / "link.out");
  const CliResult toFolder = RunCli({"correct", folder / "film.txt", "--out", folder / "dir.out"});
  EXPECT_EQ(toFolder.status, kExitFileError);
  EXPECT_EQ(toFolder.err, "kestro-cli: " + folder / "dir.out" + ": Is a directory\n");
  const CliResult toLink = RunCli({"correct", folder / "film.txt", "--out", folder / "link.out"});
  EXPECT_EQ(toLink.status, kExitFileError);
  EXPECT_EQ(toLink.err,
            "kestro-cli: " + folder / "link.out" + ": is a symbolic link to a missing file\n");
  EXPECT_FALSE(Exists(folder / "gone"));
}

TEST(FileSafetyTest, ExitStatusesTellTheTruth) {
  TempFolder folder;
  WriteFile(folder / "dos.txt", "a\r\nb\r\n");
  WriteFile(folder / "page.html", "<p>\r\n</p>\r\n");
  WriteFile(folder / "locked.txt", "a ,b\r\n");
  ::chmod((folder / "locked.txt").c_str(), 0444);
  EXPECT_EQ(RunCli({"unix-to-dos", folder / "dos.txt"}).status, kExitStoppedEarly);
  EXPECT_EQ(RunCli({"html-space-fix", folder / "page.html"}).status, kExitStoppedEarly);
  const CliResult chain = RunCli({"all-in-one", folder / "locked.txt"});
  EXPECT_EQ(chain.status, kExitStoppedEarly);
  EXPECT_EQ(chain.err, "kestro-cli: " + folder / "locked.txt" + ": not replaced by " +
                           folder / "locked.out" + ": it is write-protected\n");
  EXPECT_EQ(ReadFile(folder / "locked.txt"), "a ,b\r\n");
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"dos.txt", "locked.fix", "locked.out",
                                                              "locked.txt", "page.html"}));
}

// Two inputs of one folder run whose names differ only in the case of their extension
// would share "a.out" and the logs: the second is passed over, and the run says so.
TEST(FileSafetyTest, InputsSharingAnOutputInAFolderRun) {
  TempFolder folder;
  WriteFile(folder / "a.Txt", "upper ,case\r\n");
  WriteFile(folder / "a.txt", "lower ,case\r\n");
  ::chmod((folder / "a.Txt").c_str(), 0444);
  const CliResult result = RunCli({"--dir", "all-in-one", folder / "*.txt"});
  EXPECT_EQ(result.status, kExitStoppedEarly);
  EXPECT_NE(result.err.find("kestro-cli: " + folder / "a.txt" +
                            ": passed over: its output and logs would be those of a.Txt\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ReadFile(folder / "a.txt"), "lower ,case\r\n");
  EXPECT_EQ(ReadFile(folder / "a.Txt"), "upper ,case\r\n");

  const CliResult single = RunCli({"--dir", "correct", folder / "*.txt"});
  EXPECT_EQ(single.status, kExitStoppedEarly);
  EXPECT_EQ(std::count(single.err.begin(), single.err.end(), '\n'), 2) << single.err;
}

}  // namespace
}  // namespace kestro::cli
