#include "platform/text_file.hpp"

#include <gtest/gtest.h>
#ifdef _WIN32
#include "platform/win32.hpp"
#include "platform/windows_text.hpp"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using namespace test_support;  // the test support

TEST(TextFileReaderTest, MissingFileThrowsWithTheSystemText) {
  TempFolder folder;
  try {
    TextFileReader reader(folder / "missing.txt");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), folder / "missing.txt");
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos);
  }
}

// What is not a regular file is refused at once: a FIFO would block the open, /dev/zero
// would never end.
TEST(TextFileReaderTest, RefusesWhatIsNoRegularFile) {
  TempFolder folder;
#ifdef _WIN32
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder.path(), "Is a directory"},
      {"NUL", "not a regular file"},  // Windows' /dev/null, a character device
  };
#else
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder.path(), "Is a directory"},
      {folder / "fifo", "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
#endif
  for (const auto& c : cases) {
    try {
      TextFileReader reader(c.path);
      ADD_FAILURE() << c.path << " was taken";
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.path;
    }
  }
}

TEST(TextFileWriterTest, EndsEveryLineWithCrLf) {
  TempFolder folder;
  TextFileWriter writer(folder / "out.txt", TextFileWriter::Mode::kCreateNew);
  writer.WriteLine("a");
  writer.WriteLine("");
  writer.WriteLine("b\nc\0"s);
  writer.WriteLine(std::string(3 << 20, 'z'));  // larger than the buffer
  writer.Close();
  EXPECT_EQ(ReadFile(folder / "out.txt"),
            "a\r\n\r\nb\nc\0\r\n"s + std::string(3 << 20, 'z') + "\r\n");
}

TEST(TextFileWriterTest, CreateNewRefusesAnExistingFileAndReplaceOverwrites) {
  TempFolder folder;
  WriteFile(folder / "out.txt", "keep");
  EXPECT_THROW(TextFileWriter(folder / "out.txt", TextFileWriter::Mode::kCreateNew), FileError);
  EXPECT_EQ(ReadFile(folder / "out.txt"), "keep");
  TextFileWriter writer(folder / "out.txt", TextFileWriter::Mode::kReplace);
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(ReadFile(folder / "out.txt"), "new\r\n");
}

#ifdef _WIN32
// A file another program holds open without sharing it is told in one line, by its cause,
// and a replacement of it leaves it as it was and nothing beside it.
TEST(TextFileWriterTest, AFileOpenInAnotherProgramIsToldAndKept) {
  TempFolder folder;
  const std::string path = folder / "фильм.txt";
  WriteFile(path, "old");
  const HANDLE held = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    TextFileReader reader(path);
    ADD_FAILURE() << "read a file held open";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), kOpenElsewhereText);
  }
  try {
    TextFileWriter writer(path, TextFileWriter::Mode::kReplace);
    writer.WriteLine("new");
    writer.Close();
    ADD_FAILURE() << "replaced a file held open";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), kOpenElsewhereText);
  }
  ::CloseHandle(held);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"фильм.txt"});
}
#else  // a file-size limit stands for a full disk; Windows has none
TEST(TextFileWriterTest, WriteErrorsAreReportedAndLeaveNothing) {
  TempFolder folder;
  // A child whose files may not grow past 64 KiB: a full disk, as a write sees it.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &size);
    try {
      TextFileWriter writer(folder / "out.txt", TextFileWriter::Mode::kCreateNew);
      writer.WriteLine(std::string(1 << 20, 'x'));
      writer.Close();
    } catch (const FileError& error) {
      ::_exit(error.reason() == "File too large" ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(NamesIn(folder.path()).empty());
}
#endif

// The file is under its name only once Close() has written it whole; a writer given up
// before that leaves nothing in the folder.
TEST(TextFileWriterTest, TheFileAppearsOnlyWhenClosed) {
  TempFolder folder;
  for (const auto mode : {TextFileWriter::Mode::kCreateNew, TextFileWriter::Mode::kReplace}) {
    {
      TextFileWriter dropped(folder / "out.txt", mode);
      dropped.WriteLine(std::string(1 << 20, 'x'));  // past the buffer: bytes on the disk
      EXPECT_FALSE(Exists(folder / "out.txt"));
    }
    EXPECT_TRUE(NamesIn(folder.path()).empty());
    TextFileWriter writer(folder / "out.txt", mode);
    writer.WriteLine("a");
    EXPECT_FALSE(Exists(folder / "out.txt"));
    writer.Close();
    EXPECT_EQ(ReadFile(folder / "out.txt"), "a\r\n");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"out.txt"});
    std::filesystem::remove(folder / "out.txt");
  }
}

}  // namespace
}  // namespace kestro
