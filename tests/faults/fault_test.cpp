// Faults of the file system under the commands: in every case the command ends with the
// system's error text, the input is byte for byte what it was, and no half-written output,
// log or settings file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "operations/delimiters_fix.hpp"
#include "operations/file_conversion.hpp"
#include "operations/line_cut.hpp"
#include "operations/text_to_one_line.hpp"
#include "platform/file_error.hpp"
#include "shell/settings.hpp"
#include "shell/shell_commands.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "support/unprivileged.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Runs `body` in a child process whose files may grow to `limit` bytes at most (a full
// disk, as a write sees it); the child's exit status is the body's result.
int WithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // writes past the limit then fail with EFBIG
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// 0 when `run` failed with FileError carrying `systemText`, 1 when it did not fail, 2 when
// it failed otherwise.
int FailsWith(const std::string& systemText, const std::function<void()>& run) {
  try {
    run();
    return 1;
  } catch (const FileError& error) {
    return std::string(error.what()).find(systemText) != std::string::npos ? 0 : 2;
  } catch (...) {
    return 2;
  }
}

std::string BigSubtitles() {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += std::to_string(i) + "\r\nHello ,world and more words\r\n\r\n";
  return text;
}

TEST(FaultTest, DiskFullWhileWritingTheOutput) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  const std::string text = BigSubtitles();
  WriteFile(input, text);
  const int result = WithFileSizeLimit(64 * 1024, [&] {
    RecordingHost host;
    return FailsWith("File too large", [&] {
      TextToOneLine({input, folder / "film.out", true}, ProcessingOptions(), host);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(input), text);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.txt"});
}

TEST(FaultTest, DiskFullWhileWritingTheLog) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  std::string text;  // a small output and a large log
  for (int i = 0; i < 20000; ++i)
    text += "a ,b\r\n";
  WriteFile(input, text);
  const int result = WithFileSizeLimit(100 * 1024, [&] {
    RecordingHost host;
    return FailsWith("File too large", [&] {
      TextDelimitersFix({input, folder / "film.out", true}, FixMode::kFixAround,
                        ProcessingOptions(), host);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(input), text);
  EXPECT_FALSE(Exists(folder / "film.fix"));  // no half-written log
}

TEST(FaultTest, DiskFullWhileConverting) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  const std::string text = BigSubtitles();
  WriteFile(input, text);
  const int result = WithFileSizeLimit(64 * 1024, [&] {
    RecordingHost host;
    return FailsWith("File too large", [&] {
      ConvertFileCodePage(input, folder / "film.out", kWin1251ToUtf8, host);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.txt"});
}

TEST(FaultTest, DiskFullWhileSavingSettings) {
  TempFolder folder;
  const std::string path = SettingsPath(folder.path());
  const std::string before =
      "stamp\r\n[Settings]\r\nSubLineLength=40\r\n" + std::string(4000, ';') + "\r\n";
  WriteFile(path, before);
  const int result = WithFileSizeLimit(2048, [&] {
    ShellState state;
    return SaveSettings(state, path, {1, 2}) ? 1 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(path), before);  // the old file stands whole
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"KestroSet.ini"});
}

// Between the guards and the reading, the input turns into something that cannot be read.
TEST(FaultTest, InputChangesBetweenGuardsAndReading) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  WriteFile(input, "a\r\n");
  class SwappingHost : public OperationHost {
   public:
    explicit SwappingHost(std::string path) : path_(std::move(path)) {}
    void ShowMessage(std::string_view) override {}
    void SetBusy(bool) override {}
    void Yield(std::uint64_t, std::uint64_t) override {}
    void SetStatusText(std::string_view) override {}
    void SelectOutExt(std::string_view) override {}
    // Called after the guards, before the input is opened.
    void SetCurrentExtension(std::string_view) override {
      std::filesystem::remove(path_);
      std::filesystem::create_directory(path_);
    }

   private:
    std::string path_;
  } host(input);
  EXPECT_EQ(FailsWith("Is a directory",
                      [&] {
                        TextLineCut({input, folder / "film.out", true}, ProcessingOptions(), host);
                      }),
            0);
  EXPECT_FALSE(Exists(folder / "film.out"));
}

TEST(FaultTest, OutputFolderNotWritable) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a\r\n");
  RecordingHost host;
  EXPECT_EQ(FailsWith("No such file or directory",
                      [&] {
                        TextToOneLine({folder / "film.txt", folder / "gone/film.out", true},
                                      ProcessingOptions(), host);
                      }),
            0);
  AsUnprivilegedUser([] {
    TempFolder own;
    const std::string readOnly = own / "locked";
    std::filesystem::create_directory(readOnly);
    WriteFile(readOnly + "/film.txt", "a\r\n");
    ::chmod(readOnly.c_str(), 0555);
    RecordingHost unprivileged;
    EXPECT_EQ(FailsWith("Permission denied",
                        [&] {
                          TextToOneLine({readOnly + "/film.txt", readOnly + "/film.out", true},
                                        ProcessingOptions(), unprivileged);
                        }),
              0);
    EXPECT_EQ(NamesIn(readOnly), std::vector<std::string>{"film.txt"});
    ::chmod(readOnly.c_str(), 0755);
  });
}

// All in One with renames that cannot replace the input: the input stays as it was.
TEST(FaultTest, AllInOneWhenTheRenameFails) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  WriteFile(input, "a ,b\r\n");
  ::chmod(input.c_str(), 0444);
  ShellState state;
  state.fileField = input;
  state.outFileName = folder / "film.out";
  RecordingHost host;
  RunShellCommand(ShellCommand::kAllInOne, state, host);
  EXPECT_EQ(ReadFile(input), "a ,b\r\n");
  // The whole chain's result, complete, left for the user.
  EXPECT_EQ(ReadFile(folder / "film.out"), "a,b\r\n\r\n");
}

}  // namespace
}  // namespace kestro
