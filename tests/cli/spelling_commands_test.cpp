// Spell Check and the ё restoration from the command line: the real program, with the ё
// table and the Hunspell dictionaries it finds as a user's would.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/exit_status.hpp"
#include "encoding/utf8.hpp"
#include "spelling/hunspell_speller.hpp"
#include "support/cp1251.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"
#ifdef _WIN32
#include "platform/windows_text.hpp"
#endif

namespace kestro::cli {
namespace {

using namespace test_support;

struct ProgramRun {
  int status;
  std::string printed;  // standard output and error together
};

// kestro-cli (the built program, beside its ё table) with `arguments`, each quoted.
#ifdef _WIN32
ProgramRun RunProgram(const TempFolder& folder, const std::vector<std::string>& arguments) {
  // cmd.exe takes off the outer quotes of the whole line; each argument keeps its own.
  std::string command =
      std::string("\"\"") + KESTRO_CLI_PROGRAM + "\" --settings \"" + folder / "empty.ini" + "\"";
  for (const std::string& argument : arguments)
    command += " \"" + argument + "\"";
  command += " 2>&1\"";
  WriteFile(folder / "empty.ini", "");
  ProgramRun run{-1, {}};
  if (FILE* pipe = ::_wpopen(WideFromUtf8(command).c_str(), L"rb")) {
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
      run.printed.append(buffer, got);
    run.status = ::_pclose(pipe);
  }
  return run;
}
#else
ProgramRun RunProgram(const TempFolder& folder, const std::vector<std::string>& arguments) {
  std::string command =
      std::string("'") + KESTRO_CLI_PROGRAM + "' --settings '" + folder / "empty.ini" + "'";
  for (const std::string& argument : arguments)
    command += " '" + argument + "'";
  WriteFile(folder / "empty.ini", "");
  ProgramRun run{-1, {}};
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
      run.printed.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}
#endif

std::string Sample(std::string_view name) {
  std::ifstream in(std::string(KESTRO_TEST_DATA) + "/spelling/" + std::string(name),
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string crlf;
  for (const char c : text.str()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

bool HaveRussianDictionary() {
  return FindHunspellDictionary("ru_RU", HunspellFolders()).has_value();
}

// Literary Russian, written for these tests, in UTF-8 and in Windows-1251: every word known.
TEST(SpellCommandTest, FindsNothingInCleanRussianText) {
  if (!HaveRussianDictionary()) GTEST_SKIP() << "hunspell-ru is not installed";
  TempFolder folder;
  WriteFile(folder / "story.txt", Sample("literary.txt"));
  WriteFile(folder / "yo.txt", Cp1251(Sample("yo_text.txt")));
  for (const std::string name : {"story", "yo"}) {
    const ProgramRun run = RunProgram(folder, {"spell", folder / (name + ".txt")});
    EXPECT_EQ(run.status, kExitCompleted) << run.printed;
    EXPECT_NE(run.printed.find("No Unknown Words!"), std::string::npos) << run.printed;
    EXPECT_FALSE(Exists(folder / (name + ".spell"))) << ReadOrNone(folder / (name + ".spell"));
    EXPECT_FALSE(Exists(folder / (name + ".out")));
  }
}

// A folder of UTF-8 SubRip files: each gets a log in its own encoding that names the cues.
TEST(SpellCommandTest, ChecksEveryFileOfAFolderInItsFormatAndEncoding) {
  if (!HaveRussianDictionary()) GTEST_SKIP() << "hunspell-ru is not installed";
  TempFolder folder;
  WriteFile(folder / "a.srt",
            "\xEF\xBB\xBF"
            "1\r\n00:00:01,000 --> 00:00:03,000\r\nЗдраствуйте, Мария Ивановна!\r\n\r\n"
            "2\r\n00:00:04,000 --> 00:00:06,000\r\n<i>Я пришла</i> за книгой. Как дила?\r\n");
  WriteFile(folder / "b.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nВсё хорошо.\r\n");
  const ProgramRun run = RunProgram(folder, {"--dir", "spell", folder / "*.srt"});
  EXPECT_EQ(run.status, kExitCompleted) << run.printed;
  EXPECT_EQ(ReadOrNone(folder / "a.spell"),
            "\xEF\xBB\xBF"  // as its input
            "1 00:00:01,000 = Unknown word: Здраствуйте (Здравствуйте)\r\n"
            "2 00:00:04,000 = Unknown word: дила (дала, дела, дола)\r\n"
            "====================================================\r\n"
            ">> 2 Unknown Words\r\n");
  EXPECT_FALSE(Exists(folder / "b.spell"));
}

TEST(YoCommandTest, RestoresYoInASubtitleFileAndKeepsItsTimes) {
  TempFolder folder;
  const std::string srt =
      "1\r\n00:00:01,000 --> 00:00:03,000\r\nЕще раз, и все придет.\r\n\r\n"
      "2\r\n00:00:04,000 --> 00:00:06,000\r\nФедор ее ждет.\r\n";
  WriteFile(folder / "film.srt", srt);
  const ProgramRun run =
      RunProgram(folder, {"correct", "--set", "RestoreYo=1", folder / "film.srt"});
  EXPECT_EQ(run.status, kExitCompleted) << run.printed;
  EXPECT_NE(run.printed.find("restored in 4 words, suggested in 2"), std::string::npos)
      << run.printed;
  EXPECT_EQ(ReadOrNone(folder / "film.out"),
            "1\r\n00:00:01,000 --> 00:00:03,000\r\nЕщё раз, и все придёт.\r\n\r\n"
            "2\r\n00:00:04,000 --> 00:00:06,000\r\nФедор её ждёт.\r\n");
}

// Run in the test process, the program finds no ё table beside the test program.
TEST(YoCommandTest, AMissingTableOrBothYoOptionsStopTheCommand) {
  TempFolder folder;
  WriteFile(folder / "film.txt", Cp1251("Еще раз\r\n"));
  const CliResult missing = RunCli({"correct", "--set", "RestoreYo=1", folder / "film.txt"});
  EXPECT_EQ(missing.status, kExitFileError);
  EXPECT_NE(missing.err.find("kestro-yo.txt"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << missing.err;  // one line
  EXPECT_FALSE(Exists(folder / "film.out"));
  const CliResult both =
      RunCli({"correct", "--set", "RestoreYo=1", "--set", "ChangeYo=1", folder / "film.txt"});
  EXPECT_EQ(both.status, kExitUsageError);
  EXPECT_NE(both.err.find("RestoreYo"), std::string::npos) << both.err;
  EXPECT_EQ(
      RunCli({"test-length", "--set", "RestoreYo=1", "--set", "ChangeYo=1", folder / "film.txt"})
          .status,
      kExitCompleted);  // a command that reads neither does not mind
}

}  // namespace
}  // namespace kestro::cli
