// The built kestro-cli.exe as Windows starts it: its arguments come wide (a Russian file
// name, a UTF-8 --set value), its standard streams carry bytes as they are (no CR added to
// a LF), and what it tells names Russian paths in UTF-8 when its stderr is no console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/exit_status.hpp"
#include "cli/windows_console.hpp"
#include "platform/win32.hpp"
#include "platform/windows_text.hpp"
#include "support/cp1251.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

struct ProgramRun {
  DWORD status = 0;
  std::string out;
  std::string err;
};

std::string ReadAll(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0)
    bytes.append(buffer, got);
  return bytes;
}

// A command-line argument quoted as the C runtime's parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  int backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(static_cast<std::size_t>(backslashes) * (c == L'"' ? 2 : 1), L'\\');
    backslashes = 0;
    if (c == L'"') quoted.push_back(L'\\');
    quoted.push_back(c);
  }
  quoted.append(static_cast<std::size_t>(backslashes) * 2, L'\\');
  return quoted + L"\"";
}

// Starts `program` (UTF-8) with `arguments` (UTF-8), `input` on its standard input.
ProgramRun RunProgramAt(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input = "") {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr,
         errRead = nullptr, errWrite = nullptr;
  ::CreatePipe(&inRead, &inWrite, &inherited, 0);
  ::CreatePipe(&outRead, &outWrite, &inherited, 0);
  ::CreatePipe(&errRead, &errWrite, &inherited, 0);
  for (const HANDLE own : {inWrite, outRead, errRead})
    ::SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = Quoted(WideFromUtf8(program));
  for (const std::string& argument : arguments)
    commandLine += L" " + Quoted(WideFromUtf8(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  const bool started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process) != 0;
  for (const HANDLE childs : {inRead, outWrite, errWrite})
    ::CloseHandle(childs);
  if (started) {
    std::thread errReader([&] { run.err = ReadAll(errRead); });
    DWORD written = 0;
    ::WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    ::CloseHandle(inWrite);
    run.out = ReadAll(outRead);
    errReader.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &run.status);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
  } else {
    ::CloseHandle(inWrite);
    ADD_FAILURE() << "cannot start " << program;
  }
  ::CloseHandle(outRead);
  ::CloseHandle(errRead);
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProgramAt(KESTRO_CLI_PROGRAM, arguments, input);
}

TEST(WindowsProgramTest, RussianNamesAndUtf8SettingsArriveWhole) {
  TempFolder folder;
  const std::string input = folder / "Фильм «Осень».txt";
  WriteFile(input, Cp1251("Мы приехали в город рано утром и сразу пошли гулять.\r\n"));
  const ProgramRun run = RunProgram(
      {"--verbose", "--set", "SubLineLength=30", "--set", "WideLetters=жЩ", "set-length", input});
  EXPECT_EQ(run.status, static_cast<DWORD>(kExitCompleted)) << run.err;
  EXPECT_NE(run.err.find("WideLetters=жЩ"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(input), std::string::npos) << run.err;
  EXPECT_EQ(ReadOrNone(folder / "Фильм «Осень».out"),
            Cp1251("Мы приехали в город рано утром\r\nи сразу пошли гулять.\r\n"));
}

// A portable copy in a Russian folder reads the KestroSet.ini beside it.
TEST(WindowsProgramTest, TheSettingsFileLiesBesideTheProgram) {
  TempFolder folder;
  const std::string programFolder = folder / "Программы";
  std::filesystem::create_directory(FileSystemPath(programFolder));
  const std::string program = JoinPath(programFolder, "kestro-cli.exe");
  std::filesystem::copy_file(KESTRO_CLI_PROGRAM, FileSystemPath(program));
  WriteFile(JoinPath(programFolder, "KestroSet.ini"), "[Settings]\r\nSubLineLength=30\r\n");
  const std::string input = folder / "film.txt";
  WriteFile(input, Cp1251("Мы приехали в город рано утром и сразу пошли гулять.\r\n"));
  const ProgramRun run = RunProgramAt(program, {"set-length", input});
  EXPECT_EQ(run.status, static_cast<DWORD>(kExitCompleted)) << run.err;
  EXPECT_EQ(ReadOrNone(folder / "film.out"),
            Cp1251("Мы приехали в город рано утром\r\nи сразу пошли гулять.\r\n"));
}

TEST(WindowsProgramTest, AMissingRussianFileIsToldInOneUtf8Line) {
  TempFolder folder;
  const std::string missing = folder / "нет такого.txt";
  const ProgramRun run = RunProgram({"correct", missing});
  EXPECT_EQ(run.status, static_cast<DWORD>(kExitStoppedEarly));
  EXPECT_EQ(run.err, "kestro-cli: " + missing + ": no such file\n");
  EXPECT_EQ(run.out, "");
}

TEST(WindowsProgramTest, StandardStreamsCarryTheBytesAsTheyAre) {
  const std::string text = Cp1251("Привет ,мир\r\nКак дела ?\nконец");
  const ProgramRun run = RunProgram({"fix-delimiters", "-"}, text);
  EXPECT_EQ(run.status, static_cast<DWORD>(kExitCompleted)) << run.err;
  // The lone LF stays as it is; the last line gets its CR LF as on every system.
  EXPECT_EQ(run.out, Cp1251("Привет, мир\r\nКак дела?\nконец\r\n")) << run.err;
}

// What goes to a console is converted character by character: a write that ends inside a
// character keeps its start until the rest comes.
TEST(WindowsConsoleTest, ACharacterCutShortWaitsForItsRest) {
  const std::string text = "Ёж, 5 € и 𝄞";  // two, three and four bytes a character
  std::size_t boundary = 0;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    if (cut == text.size() || (static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) {
      boundary = cut;
    }
    EXPECT_EQ(WholeCharactersLength(std::string_view(text).substr(0, cut)), boundary) << cut;
  }
}

// Rename out-File over an input that another program holds open without sharing it: one
// line (in a folder run, with the cause), both files as they were, exit 3 as for any
// refused replacement.
TEST(WindowsFilesTest, AnInputOpenInAnotherProgramIsNotReplaced) {
  TempFolder folder;
  const std::string input = folder / "фильм.txt";
  WriteFile(input, "old");
  WriteFile(folder / "фильм.out", "new");
  const HANDLE held = ::CreateFileW(WideFromUtf8(input).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CliResult single = RunCli({"rename-out", input});
  const CliResult run = RunCli({"--dir", "rename-out", folder / "*.txt"});
  ::CloseHandle(held);
  EXPECT_EQ(single.status, kExitStoppedEarly);
  EXPECT_EQ(single.err, "File Not Renamed!!!\n");
  EXPECT_EQ(run.status, kExitStoppedEarly);
  EXPECT_NE(run.err.find("kestro-cli: " + input + ": not replaced by " + folder / "фильм.out" +
                         ": is open in another program\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(input), "old");
  EXPECT_EQ(ReadFile(folder / "фильм.out"), "new");
}

}  // namespace
}  // namespace kestro::cli
