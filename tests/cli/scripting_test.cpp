// kestro-cli in scripts: several PATHs with one status, --force, "-" for standard input and
// output, --strict, --json, --dry-run, --quiet and the progress line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.hpp"
#include "cli/log_report.hpp"
#include "cli/unified_diff.hpp"
#include "shell/command_table.hpp"
#include "shell/option_keys.hpp"
#include "support/cp1251.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

// Calls Run inside the test process, with both streams caught in strings, so a test can hand over
// an environment of its own: a stream for standard input, or the word that stderr is a terminal.
CliResult RunWith(const std::vector<std::string>& args, const RunEnvironment& environment) {
  // The views point into the strings of `args`, which the caller keeps alive for the whole call;
  // nothing here copies the text.
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(views, out, err, environment);
  return {status, out.str(), err.str()};
}

// Runs with `input` as standard input, the private folders made under `temporary`.
CliResult RunOnInput(const std::vector<std::string>& args, const std::string& input,
                     const std::string& temporary) {
  // The temporary folder is named through the process environment, since it is no argument of Run,
  // and the variable is taken away again before returning, so later tests do not inherit it.
  // Callers pass an empty folder and list it afterwards to see that nothing was left. `in` is
  // handed over by address and has to outlive the run.
  std::istringstream in(input);
#ifdef _WIN32
  ::_putenv_s("TMP", temporary.c_str());  // which GetTempPathW takes first
  CliResult result = RunWith(args, {.in = &in});
  ::_putenv_s("TMP", "");
#else
  ::setenv("TMPDIR", temporary.c_str(), 1);
  CliResult result = RunWith(args, {.in = &in});
  ::unsetenv("TMPDIR");
#endif
  return result;
}

// Two subtitles in SubRip: the second too fast and too short; between them a gap that is
// told but is no error.
constexpr std::string_view kFastCue =
    "1\r\n00:00:01,000 --> 00:00:04,000\r\nНу что ж, посмотрим.\r\n\r\n"
    "2\r\n00:00:04,050 --> 00:00:04,300\r\nЯ приду завтра утром, если не будет дождя.\r\n\r\n";
// The same 50 ms gap as in kFastCue, but the second subtitle has 15 symbols in 3250 ms, under 5 a
// second, so the gap is the one thing left to tell.
constexpr std::string_view kCalmCues =
    "1\r\n00:00:01,000 --> 00:00:04,000\r\nНу что ж, посмотрим.\r\n\r\n"
    "2\r\n00:00:04,050 --> 00:00:07,300\r\nЯ приду завтра.\r\n\r\n";

// Checks WorseStatus over a full ranking. `order` runs from mildest to worst and the loops take
// the 15 pairs with `worse` at or after `better`, a status paired with itself included; each pair
// is asked both ways round, so the result may not depend on which file came first. Failures print
// the two indices into `order`, not the statuses.
TEST(ExitStatusTest, TheWorstOfSeveralIsAnErrorThenUsageThenStopThenFindings) {
  const int order[] = {kExitCompleted, kExitFoundErrors, kExitStoppedEarly, kExitUsageError,
                       kExitFileError};
  for (int better = 0; better < 5; ++better) {
    for (int worse = better; worse < 5; ++worse) {
      EXPECT_EQ(WorseStatus(order[better], order[worse]), order[worse]) << better << worse;
      EXPECT_EQ(WorseStatus(order[worse], order[better]), order[worse]) << better << worse;
    }
  }
}

// One run over several paths: a file that fails is told on stderr under its own path, the others
// are still worked on, and the exit status is the worst of them. In the last case a format error
// and a missing file meet, and kExitFileError wins over kExitStoppedEarly.
TEST(SeveralPathsTest, EachRunsAsAloneAndTheStatusIsTheWorst) {
  const std::string spaced = Cp1251("Всё  хорошо.\r\n");
  const std::string fixed = Cp1251("Всё хорошо.\r\n");
  struct Case {
    std::string name;
    std::vector<std::string> files;  // each holds `spaced`; "x.out" is an output already there
    std::vector<std::string> paths;
    int status;
    std::vector<std::string> told;  // lines of stderr
  } cases[] = {
      {"all done", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}, kExitCompleted, {}},
      {"one missing",
       {"a.txt", "c.txt"},
       {"a.txt", "b.txt", "c.txt"},
       kExitStoppedEarly,
       {"kestro-cli: b.txt: no such file"}},
      {"an output in the way",
       {"a.txt", "b.txt", "b.out"},
       {"a.txt", "b.txt"},
       kExitStoppedEarly,
       {"kestro-cli: b.txt: Output File Exist!!!"}},
      {"a subtitle file not of its format, and a missing one",
       {"a.txt", "bad.srt"},
       {"bad.srt", "none.txt", "a.txt"},
       kExitFileError,
       {"kestro-cli: bad.srt: line 2: expected the time line",
        "kestro-cli: none.txt: no such file"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const std::string& name : c.files)
      WriteFile(folder / name, name == "bad.srt" ? "1\r\nне время\r\nтекст\r\n" : spaced);
    std::vector<std::string> args = {"correct"};
    for (const std::string& path : c.paths)
      args.push_back(folder / path);
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, c.status) << c.name;
    std::string told = result.err;
    for (std::string line : c.told) {
      // The table cannot know the temporary folder, so its path is put in after the first ": ".
      // "kestro-cli: b.txt: no such file" becomes "kestro-cli: <folder>/b.txt: no such file".
      line.replace(line.find(": ") + 2, 0, folder.path() + kPathSeparator);
      const std::size_t at = told.find(line);
      EXPECT_NE(at, std::string::npos) << c.name << ": " << line << " in " << result.err;
      // A message that was found is cut out together with its newline. What remains after the loop
      // is text no case expected, which is why `told` must end up empty; the order of the messages
      // is not checked.
      if (at != std::string::npos) told.erase(at, told.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(told, "") << c.name;
    // The other inputs were worked on all the same.
    for (const std::string& name : c.files) {
      // b.txt is left out because in some cases it is missing or its output was there before the
      // run. The output name is built from the first letter alone, so text files added to the
      // table need one-letter names. c.txt comes after the missing b.txt, so its output shows that
      // the run went on.
      if (name.ends_with(".txt") && name != "b.txt") {
        EXPECT_EQ(ReadOrNone(folder / (name.substr(0, 1) + ".out")), fixed) << c.name << name;
      }
    }
  }
}

// With two paths each status line carries the path it belongs to. With a single path the messages
// come bare, as ForceTest expects of "Output File Exist!!!".
TEST(SeveralPathsTest, StatusLinesNameTheirPath) {
  TempFolder folder;
  WriteFile(folder / "a.txt", Cp1251("Привет ,мир\r\nКак дела ,друг?\r\n"));
  WriteFile(folder / "b.txt", Cp1251("Да ,конечно\r\nНет ,спасибо\r\nНу ,ладно\r\n"));
  const CliResult result = RunCli({"fix-delimiters", folder / "a.txt", folder / "b.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(result.out, folder / "a.txt" + ": >> 2 Fixed Strings\n" + folder / "b.txt" +
                            ": >> 3 Fixed Strings\n");
}

TEST(ForceTest, ReplacesAnExistingOutputWholeKeepingItsPermissions) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  WriteFile(input, Cp1251("Привет ,мир\r\n"));
  WriteFile(folder / "film.out", "старое");
#ifndef _WIN32  // Windows keeps no permission bits
  ::chmod((folder / "film.out").c_str(), 0640);
#endif

  // First without --force: the run has to stop and leave the old text as it was, otherwise the
  // forced run below would prove nothing about replacing.
  const CliResult refused = RunCli({"fix-delimiters", input});
  EXPECT_EQ(refused.status, kExitStoppedEarly);
  EXPECT_EQ(refused.err, "Output File Exist!!!\n");
  EXPECT_EQ(ReadFile(folder / "film.out"), "старое");

  const CliResult forced = RunCli({"--force", "fix-delimiters", input});
  EXPECT_EQ(forced.status, kExitCompleted) << forced.err;
  EXPECT_EQ(ReadFile(folder / "film.out"), Cp1251("Привет, мир\r\n"));
#ifndef _WIN32
  struct stat info {};
  ASSERT_EQ(::stat((folder / "film.out").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and keeps the permission bits with setuid, setgid
  // and sticky. The mode 0640 was set on the old output, so a new file made with default
  // permissions would normally show here.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
#endif
  // The listing is compared whole: input, output and the .fix log. A temporary file left behind by
  // the replacing would fail it.
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.fix", "film.out", "film.txt"}));
#ifdef _WIN32
  // A read-only output is refused as one the permission bits protect; a symbolic link needs
  // a privilege on Windows, so the case of a link below is not built there.
  std::filesystem::permissions(FileSystemPath(folder / "film.out"),
                               std::filesystem::perms::owner_read);
  const CliResult readOnly = RunCli({"--force", "fix-delimiters", input});
  EXPECT_EQ(readOnly.status, kExitFileError) << readOnly.err;
  EXPECT_NE(readOnly.err.find("Permission denied"), std::string::npos) << readOnly.err;
  EXPECT_EQ(ReadFile(folder / "film.out"), Cp1251("Привет, мир\r\n"));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"film.fix", "film.out", "film.txt"}));
#else

  // A link at the output is replaced itself; what it led to stays.
  WriteFile(folder / "kept.txt", "не трогать");
  ::unlink((folder / "film.out").c_str());
  // The earlier output is unlinked first because symlink refuses a name that exists. The link
  // leads to kept.txt, so writing through it would change that file, while replacing the link
  // leaves it alone.
  ASSERT_EQ(::symlink((folder / "kept.txt").c_str(), (folder / "film.out").c_str()), 0);
  EXPECT_EQ(RunCli({"--force", "convert", "--from", "win1251", "--to", "koi8-r", input}).status,
            kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "kept.txt"), "не трогать");
  // These bytes are "Привет ,мир" in KOI8-R. The space before the comma stays, because convert
  // changes the encoding and not the punctuation.
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xf0\xd2\xc9\xd7\xc5\xd4 ,\xcd\xc9\xd2\r\n");
#endif
}

TEST(ForceTest, NeverReplacesTheInputAndGoesOnlyWithOutputs) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  const std::string text = Cp1251("Привет ,мир\r\n");
  WriteFile(input, text);
  // The input under another spelling is still the input.
  const std::string same = folder.path() + "/./film.txt";
  // "/./" makes the output path differ from the input as a string while naming the same file, so
  // comparing the two strings would not be enough to protect the input.
  EXPECT_EQ(RunCli({"--force", "fix-delimiters", input, "--out", same}).status, kExitStoppedEarly);
  EXPECT_EQ(ReadFile(input), text);
  // --force is refused as a usage error with test-length, with all-in-one and together with --dir.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--force", "test-length", input},
           {"--force", "all-in-one", input},
           {"--force", "--dir", "correct", folder / "*.txt"},
       }) {
    EXPECT_EQ(RunCli(args).status, kExitUsageError) << args[1];
  }
}

TEST(StandardStreamsTest, DashReadsStdinWritesStdoutAndLeavesNothing) {
  TempFolder temporary;
  TempFolder logs;
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string output;
    std::string log;  // "<none>": no log file
  } cases[] = {
      {{"fix-delimiters", "-"},
       Cp1251("Привет ,мир\r\nКак дела ,друг?\r\n"),
       Cp1251("Привет, мир\r\nКак дела, друг?\r\n"),
       "<none>"},
      {{"fix-delimiters", "-", "--log", logs / "a.fix"},
       Cp1251("Привет ,мир\r\n"),
       Cp1251("Привет, мир\r\n"),
       "1 = Fix Space Around Delimiters\r\n"},
      // Nothing to correct: no output file is kept, and the text passes as it came.
      {{"correct", "-"}, Cp1251("Всё хорошо.\r\n"), Cp1251("Всё хорошо.\r\n"), "<none>"},
      {{"--format", "srt", "set-length", "--set", "SubLineLength=20", "-"},
       "1\r\n00:00:01,000 --> 00:00:04,000\r\nЯ приду завтра утром, если можно.\r\n\r\n",
       "1\r\n00:00:01,000 --> 00:00:04,000\r\nЯ приду завтра\r\nутром, если можно.\r\n\r\n",
       "<none>"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunOnInput(c.args, c.input, temporary.path());
    EXPECT_EQ(result.status, kExitCompleted) << c.args[0] << result.err;
    EXPECT_EQ(result.out, c.output) << c.args[0];
    const std::string logPath = c.args.back() == "-" ? logs / "a.fix" : c.args.back();
    EXPECT_EQ(ReadOrNone(logPath), c.log) << c.args[0];
    EXPECT_EQ(NamesIn(temporary.path()), std::vector<std::string>{}) << c.args[0];
    ::unlink(logPath.c_str());
  }
}

// A command that writes no text gives its log on standard output, unless --log takes it.
TEST(StandardStreamsTest, ACommandWithoutOutputGivesItsLogOnStandardOutput) {
  TempFolder temporary;
  TempFolder logs;
  const std::string input = Cp1251("Мы приехали в город рано утром.\r\n\r\nДа.\r\n");
  const std::vector<std::string> command = {"test-length", "--set", "SubLineLength=20", "-"};
  // The same command runs three times on the same input: with --log to get the reference text,
  // without it to see the same bytes on standard output, and with --json, where the plain log must
  // not appear among the JSON lines. The first line has 31 symbols against a limit of 20, so there
  // is something to log.
  std::vector<std::string> logged = command;
  logged.insert(logged.end(), {"--log", logs / "a.len"});
  const CliResult toFile = RunOnInput(logged, input, temporary.path());
  ASSERT_EQ(toFile.status, kExitCompleted) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  const std::string log = ReadOrNone(logs / "a.len");
  // Stops the test unless the log holds the long line; comparing two logs without entries would
  // pass and say nothing.
  ASSERT_NE(log.find(Cp1251("Мы приехали")), std::string::npos) << log;
  const CliResult toOut = RunOnInput(command, input, temporary.path());
  EXPECT_EQ(toOut.status, kExitCompleted) << toOut.err;
  EXPECT_EQ(toOut.out, log);
  std::vector<std::string> json = command;
  json.insert(json.begin(), "--json");
  const CliResult asJson = RunOnInput(json, input, temporary.path());
  EXPECT_EQ(asJson.out.find(log), std::string::npos);  // JSON lines alone
  EXPECT_EQ(NamesIn(temporary.path()), std::vector<std::string>{});
}

TEST(StandardStreamsTest, MessagesNameTheDashAndMisuseIsAUsageError) {
  TempFolder temporary;
  // The text is cut short at a bad time line, so reading fails. The message has to name the input
  // as "-", as the user typed it, and not a file in the temporary folder; standard output stays
  // empty.
  const CliResult bad =
      RunOnInput({"--format", "srt", "correct", "-"}, "1\r\nне время\r\n", temporary.path());
  EXPECT_EQ(bad.status, kExitFileError);
  EXPECT_EQ(bad.err.rfind("kestro-cli: -: line 2: ", 0), 0u) << bad.err;
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(NamesIn(temporary.path()), std::vector<std::string>{});
  // Combinations refused as misuse: "-" beside another path, with --out, with rename-out, with
  // --json or --dry-run on correct, --log for an ordinary path, and --log with unix-to-dos.
  // Standard input is empty here, so the refusal cannot come from the text.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"correct", "-", "b.txt"},
           {"correct", "-", "--out", "x.out"},
           {"rename-out", "-"},
           {"--json", "correct", "-"},
           {"--dry-run", "correct", "-"},
           {"correct", "a.txt", "--log", "a.log"},
           {"unix-to-dos", "-", "--log", "a.log"},
       }) {
    const CliResult result = RunOnInput(args, "", temporary.path());
    EXPECT_EQ(result.status, kExitUsageError) << args[0] << args[1] << result.err;
  }
}

// Each text is run twice, without and with --strict, and the `plain` status is kExitCompleted
// throughout: errors found in the text change the status under --strict alone. The long line has
// 50 symbols against a limit of 30; the gap and the tags are logged but do not count.
TEST(StrictTest, ExitsFourOnlyForEntriesThatCountAsErrors) {
  struct Case {
    std::string name;
    std::string file;
    std::string text;
    std::vector<std::string> options;
    int plain;
    int strict;
  } cases[] = {
      {"timing errors", "film.srt", std::string(kFastCue), {}, kExitCompleted, kExitFoundErrors},
      {"a gap alone is no error",
       "film.srt",
       std::string(kCalmCues),
       {},
       kExitCompleted,
       kExitCompleted},
      {"a long line in a text file",
       "film.txt",
       Cp1251("1\r\nЯ приду завтра утром, если не будет дождя и ветра.\r\n"),
       {"--set", "SubLineLength=30"},
       kExitCompleted,
       kExitFoundErrors},
      {"tags are told, not errors",
       "film.txt",
       Cp1251("1\r\n<i>Привет</i>\r\n"),
       {"--set", "TAGtest=1"},
       kExitCompleted,
       kExitCompleted},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / c.file, c.text);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"test-length", folder / c.file});
    EXPECT_EQ(RunCli(args).status, c.plain) << c.name;
    // --strict goes in front of the other options and the command. The second run finds the log of
    // the first already there and must still give its own status.
    args.insert(args.begin(), "--strict");
    EXPECT_EQ(RunCli(args).status, c.strict) << c.name;
  }
  // A file not worked on is worse than one with errors.
  TempFolder folder;
  // The first file alone would give kExitFoundErrors; the missing one raises the common status to
  // kExitStoppedEarly.
  WriteFile(folder / "film.srt", std::string(kFastCue));
  EXPECT_EQ(RunCli({"--strict", "test-length", folder / "film.srt", folder / "none.srt"}).status,
            kExitStoppedEarly);
}

// JsonString must give a valid JSON string for any bytes. Besides quotes, backslashes and control
// characters it escapes DEL, C1 controls and U+2028, which JSON would let through. Bytes that are
// no UTF-8 become U+FFFD one by one: the encoded surrogate ED A0 80 gives three of them.
TEST(JsonTest, StringsAreEscapedIntoValidJson) {
  // The literal with \x9b is split in two because a hex escape takes as many hex digits as follow,
  // and would swallow the "31" after it.
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {"Привет, мир", "\"Привет, мир\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\r\n\t\x01\x1b\x7f", "\"\\r\\n\\t\\u0001\\u001b\\u007f\""},
      {"\xc2\x9b"
       "31m",
       "\"\\u009b31m\""},                                                     // a C1 control
      {"\xe2\x80\xa8", "\"\\u2028\""},                                        // a line separator
      {"\xff\xc3 \xed\xa0\x80", "\"\\ufffd\\ufffd \\ufffd\\ufffd\\ufffd\""},  // no UTF-8
      {"😀", "\"😀\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

bool HavePython() {
  // The shell gives 0 only if python3 was found and ran; the tests that need it are skipped
  // otherwise rather than failed.
  return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

// The lines of `jsonLines` as python's json module reads them, one a line:
// file|log|line|label|message|error, or the summary's numbers.
std::string ParsedByPython(const std::string& jsonLines, const TempFolder& folder) {
  WriteFile(folder / "lines.json", jsonLines);
  // The script cuts the folder off the file name, so expected texts need no temporary path. JSON
  // null, true and false come out as None, True and False. A line that is no valid JSON makes
  // json.loads raise, and the traceback replaces the expected output.
  const std::string script =
      "import json,sys\n"
      "for raw in open(sys.argv[1], encoding='utf-8'):\n"
      "  o = json.loads(raw)\n"
      "  if o.get('summary'):\n"
      "    print('summary', o['files'], o['entries'], o['errors'], o['status'])\n"
      "  else:\n"
      "    print(o['file'].rsplit('/',1)[-1], o['log'], o['line'], o['label'], o['message'],\n"
      "          o['error'], sep='|')\n";
  WriteFile(folder / "check.py", script);
  // stderr is joined to stdout so that a traceback shows up in the failed comparison. The paths
  // stand in single quotes for the shell, so the folder's path must not contain one itself.
  const std::string command =
      "python3 '" + folder / "check.py" + "' '" + folder / "lines.json" + "' 2>&1";
  std::string printed;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
      printed.append(buffer, got);
    ::pclose(pipe);
  }
  return printed;
}

TEST(JsonTest, EntriesAndSummaryParseAsJsonLines) {
  if (!HavePython()) GTEST_SKIP() << "no python3 to parse the lines";
  TempFolder folder;
  // A name a JSON string must escape.
  const std::string odd = folder / "фильм \"новый\" \\1.srt";
  WriteFile(odd, std::string(kFastCue));
  WriteFile(folder / "plain.txt", Cp1251("7\r\nЯ приду завтра утром, если не будет дождя.\r\n"));
  // The limit of 30 makes the 42-symbol line an error in both files. In the SubRip file the second
  // subtitle also lasts 4300 - 4050 = 250 ms, which gives 42 / 0.25 = 168.0 symbols a second, and
  // follows the first after 4050 - 4000 = 50 ms.
  const CliResult result = RunCli({"--json", "--strict", "--set", "SubLineLength=30", "test-length",
                                   odd, folder / "plain.txt"});
  EXPECT_EQ(result.status, kExitFoundErrors);
  // The summary counts 2 files, 9 entries (6 and 3), 4 errors (3 and 1) and status 4. The ruler
  // and the total are entries too, but no errors. A SubRip entry has its number and time as label
  // and no line; in the text file the header "7" becomes the line.
  EXPECT_EQ(ParsedByPython(result.out, folder),
            "фильм \"новый\" \\1.srt|len|None|2 00:00:04,050|>>> 1 line: 42 symbols contain "
            "<<< Error >>>|True\n"
            "фильм \"новый\" \\1.srt|len|None|2 00:00:04,050|>>> Reading Speed is 168.0 "
            "symbols/s > 17 <<< Error >>>|True\n"
            "фильм \"новый\" \\1.srt|len|None|2 00:00:04,050|>>> Duration is 250 ms < 833 "
            "<<< Error >>>|True\n"
            "фильм \"новый\" \\1.srt|len|None|2 00:00:04,050|Gap After the Previous Subtitle is "
            "50 ms < 83|False\n"
            "фильм \"новый\" \\1.srt|len|None|None|"
            "====================================================|False\n"
            "фильм \"новый\" \\1.srt|len|None|None|>>> 3 Wrong Subtitles|False\n"
            "plain.txt|len|7|None|>>> 1 line: 42 symbols contain <<< Error >>>|True\n"
            "plain.txt|len|None|None|====================================================|False\n"
            "plain.txt|len|None|None|>>> 1 Wrong Subtitles|False\n"
            "summary 2 9 4 4\n");
}

TEST(JsonTest, AHeaderThatIsNoNumberStaysInTheMessageInUtf8) {
  if (!HavePython()) GTEST_SKIP() << "no python3 to parse the lines";
  TempFolder folder;
  WriteFile(folder / "film.txt", Cp1251("Глава «первая»\r\nЯ приду завтра утром.\r\n"));
  const CliResult result =
      RunCli({"--json", "--set", "SubLineLength=10", "test-length", folder / "film.txt"});
  EXPECT_EQ(result.status, kExitCompleted) << result.err;
  const std::string parsed = ParsedByPython(result.out, folder);
  // Only the first entry is compared, up to and including its newline. The header stays before " =
  // " in the message, turned from Windows-1251 into UTF-8, and both line and label are null. The
  // text has 21 symbols against a limit of 10.
  EXPECT_EQ(parsed.substr(0, parsed.find('\n') + 1),
            "film.txt|len|None|None|Глава «первая» = >>> 1 line: 21 symbols contain <<< Error "
            ">>>|True\n");
}

// Applies a unified diff to `before`, checking every context and removed line: the diff must
// turn `before` into exactly the text it was made for.
std::string ApplyDiff(const std::string& before, const std::string& diff) {
  // Each line keeps its newline, and the last one may have none, so joining the pieces gives the
  // text back byte for byte.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < before.size();) {
    const std::size_t end = before.find('\n', at);
    const std::size_t next = end == std::string::npos ? before.size() : end + 1;
    lines.push_back(before.substr(at, next - at));
    at = next;
  }
  std::vector<std::string> result;
  // Index of the first line of `before` not yet copied or removed; it only moves forward, so the
  // hunks have to come in ascending order.
  std::size_t used = 0;
  std::istringstream in(diff);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("--- ", 0), 0u);
  std::getline(in, line);
  EXPECT_EQ(line.rfind("+++ ", 0), 0u);
  std::string* last = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("@@ -", 0) == 0) {
      std::size_t start = std::stoul(line.substr(4));
      const std::size_t comma = line.find(',');
      // The count is looked for in the old range only, before the space that ends it. In "@@ -1,4
      // +1,4 @@" the start is 1 and becomes index 0. With a count of 0, as in "@@ -4,0 +5,3 @@",
      // the start names the line after which text is added, so it is not lowered and 4 lines are
      // copied first.
      const bool empty = comma < line.find(' ', 4) && line[comma + 1] == '0';
      if (!empty && start > 0) --start;
      while (used < start)
        result.push_back(lines[used++]);
      continue;
    }
    if (line == "\\ No newline at end of file") {
      if (last != nullptr && !last->empty() && last->back() == '\n') last->pop_back();
      continue;
    }
    // The first character is the diff's mark; getline took the newline, so it is put back. A
    // carriage return, if there is one, stays part of the text.
    const std::string text = line.substr(1) + "\n";
    if (line[0] == ' ' || line[0] == '-') {
      EXPECT_LT(used, lines.size());
      // If the diff asks for more lines than there are, the check above has already failed;
      // comparing the text with itself then avoids reading past the end.
      const std::string& old = used < lines.size() ? lines[used] : text;
      // Compared without the newline, because the last line of `before` may lack one while `text`
      // has been given one.
      EXPECT_EQ(old.substr(0, old.find('\n')), text.substr(0, text.size() - 1)) << line;
      ++used;
    }
    if (line[0] == ' ' || line[0] == '+') {
      result.push_back(text);
      last = &result.back();
    } else {
      last = nullptr;
    }
  }
  while (used < lines.size())
    result.push_back(lines[used++]);
  std::string text;
  for (const std::string& piece : result)
    text += piece;
  return text;
}

// Lines from `from` to `to`, both included, each ending in a newline.
std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i)
    text += "строка " + std::to_string(i) + "\n";
  return text;
}

TEST(UnifiedDiffTest, HunksTurnTheInputIntoTheOutput) {
  const struct {
    std::string name;
    std::string before;
    std::string after;
    int hunks;
  } cases[] = {
      {"one line changed", "Привет ,мир\n", "Привет, мир\n", 1},
      {"a line cut in two", Numbered(1, 5) + "длинная строка\n" + Numbered(6, 9),
       Numbered(1, 5) + "длинная\nстрока\n" + Numbered(6, 9), 1},
      {"changes far apart", Numbered(1, 30), "первая\n" + Numbered(2, 29) + "последняя\n", 2},
      {"changes close by", Numbered(1, 12),
       Numbered(1, 3) + "x\n" + Numbered(5, 9) + "y\n" + Numbered(11, 12), 1},
      {"lines removed at the start", Numbered(1, 10), Numbered(4, 10), 1},
      {"lines added at the end", Numbered(1, 4), Numbered(1, 7), 1},
      {"no newline at the end", "а\nб", "а\nв", 1},
      {"from nothing", "", "а\nб\n", 1},
      {"to nothing", "а\nб\n", "", 1},
  };
  for (const auto& c : cases) {
    const std::string diff = UnifiedDiff(c.before, c.after, "a.txt", "a.out");
    EXPECT_EQ(diff.rfind("--- a.txt\n+++ a.out\n", 0), 0u) << c.name;
    EXPECT_EQ(ApplyDiff(c.before, diff), c.after) << c.name << "\n" << diff;
    int hunks = 0;
    // A hunk header stands at the start of a line, and lines of text carry a mark in front, so
    // text holding "@@ " is not counted. The first hunk is found too, by the newline that ends the
    // "+++" line.
    for (std::size_t at = diff.find("\n@@ "); at != std::string::npos;
         at = diff.find("\n@@ ", at + 1))
      ++hunks;
    EXPECT_EQ(hunks, c.hunks) << c.name << "\n" << diff;
  }
  // Equal texts give an empty string, without even the two file lines.
  EXPECT_EQ(UnifiedDiff("а\n", "а\n", "a", "b"), "");
  EXPECT_EQ(UnifiedDiff(Numbered(1, 4), Numbered(1, 2) + "три\n" + Numbered(4, 4), "a", "b"),
            "--- a\n+++ b\n@@ -1,4 +1,4 @@\n строка 1\n строка 2\n-строка 3\n+три\n строка 4\n");
}

TEST(DryRunTest, WritesNothingAndShowsTheDiffInUtf8AndTheLog) {
  TempFolder folder;
  const std::string input = folder / "film.txt";
  WriteFile(input, Cp1251("Привет ,мир\r\nВсё хорошо.\r\nКак дела ,друг?\r\n"));
  const CliResult result = RunCli({"--dry-run", "fix-delimiters", input});
  EXPECT_EQ(result.status, kExitCompleted) << result.err;
  EXPECT_EQ(result.out, folder / "film.fix" + ": 1 = Fix Space Around Delimiters\n" +
                            folder / "film.fix" + ": 3 = Fix Space Around Delimiters\n" +
                            folder / "film.fix" +
                            ": ====================================================\n" +
                            folder / "film.fix" + ": >> 2 Fixed Strings\n" +
                            ">> 2 Fixed Strings\n"
                            "--- " +
                            input + "\n+++ " + folder / "film.out" + "\n" +
                            "@@ -1,3 +1,3 @@\n"
                            "-Привет ,мир\r\n+Привет, мир\r\n Всё хорошо.\r\n"
                            "-Как дела ,друг?\r\n+Как дела, друг?\r\n");
  // Neither film.out nor film.fix may exist, although the output above names both.
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.txt"});
  // Where a real run would stop, the dry run stops too.
  WriteFile(folder / "film.out", "старое");
  const CliResult stopped = RunCli({"--dry-run", "fix-delimiters", input});
  EXPECT_EQ(stopped.status, kExitStoppedEarly);
  EXPECT_EQ(stopped.out, "");
  EXPECT_EQ(RunCli({"--dry-run", "all-in-one", input}).status, kExitUsageError);
}

TEST(QuietTest, SilencesMessagesButNotTheStatus) {
  TempFolder folder;
  WriteFile(folder / "film.txt", Cp1251("Всё хорошо.\r\n"));
  // Each row would have something to say without the option: a missing file, nothing to correct,
  // and a test of two paths. Both streams must be empty while the status still tells the outcome.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--quiet", "correct", folder / "missing.txt"}, kExitStoppedEarly},
      {{"-q", "correct", folder / "film.txt"}, kExitCompleted},  // "No Need Corrections!"
      {{"--quiet", "test-length", folder / "film.txt", folder / "film.txt"}, kExitCompleted},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    EXPECT_EQ(result.err, "") << c.args[1];
    EXPECT_EQ(result.out, "") << c.args[1];
  }
}

TEST(ProgressTest, ShownOnATerminalOnlyAndWipedBeforeMessages) {
  TempFolder folder;
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += Cp1251("Привет ,мир\r\n");
  WriteFile(folder / "film.txt", text);
  // Whether stderr is a terminal is told through the environment, so the test needs no real one
  // and can read what would be drawn.
  const CliResult terminal = RunWith({"fix-delimiters", folder / "film.txt"},
                                     {.errIsTerminal = true, .progressAfter = {}});
  EXPECT_EQ(terminal.status, kExitCompleted);
  EXPECT_NE(terminal.err.find("100% read"), std::string::npos) << terminal.err;
  // A carriage return and the escape sequence that erases to the end of the line. It has to be the
  // last thing written, or a rest of the progress line would stay before the shell's prompt.
  EXPECT_TRUE(terminal.err.ends_with("\r\x1b[K")) << terminal.err;
  ::unlink((folder / "film.out").c_str());
  // The output of the first run was removed just before; with it there, this run would stop and
  // its refusal on stderr would break the comparison with an empty text.
  const CliResult piped = RunWith({"fix-delimiters", folder / "film.txt"},
                                  {.errIsTerminal = false, .progressAfter = {}});
  EXPECT_EQ(piped.err, "");
}

// The parts in `has` start with a newline and two spaces, so a key is matched from its first
// letter, and those ending in a newline fix the default as well. The parts in `lacks` may appear
// nowhere in the help: "Delimiters=" carries its sign because fix-delimiters does list
// DelimitersFix, and "=" alone means that rename-out shows no key at all.
TEST(CommandHelpTest, ListsExactlyTheKeysTheCommandReadsWithTheirDefaults) {
  const struct {
    std::string command;
    std::vector<std::string> has;
    std::vector<std::string> lacks;
  } cases[] = {
      {"set-length",
       {"\n  SubLineLength=56\n", "\n  LineCutEqual=0\n", "\n  Encoding=auto\n"},
       {"MaxCharsPerSecond", "CaseCorrection", "DelimitersFix"}},
      {"test-length",
       {"\n  MaxCharsPerSecond=17\n", "\n  MinGapMs=83\n", "\n  CheckCueOrder=1\n"},
       {"LineCutEqual", "DelimitersFix"}},
      {"fix-delimiters", {"\n  DelimitersFix=,!?)]\n"}, {"SubLineLength", "Delimiters="}},
      // Its steps' keys: fix-delimiters', correct's, to-one-line's and set-length's.
      {"all-in-one",
       {"\n  DelimitersFix=", "\n  ChangeYo=0\n", "\n  FirstNumber=", "\n  SubLineLength=56\n"},
       {"MaxCharsPerSecond", "ConvertAllCharacters"}},
      {"rename-out", {"It reads no settings keys."}, {"="}},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli({c.command, "--help"});
    EXPECT_EQ(result.status, kExitCompleted);
    EXPECT_EQ(result.out.rfind("Usage: kestro-cli [OPTIONS] " + c.command + " PATH...\n", 0), 0u)
        << result.out;
    for (const std::string& part : c.has)
      EXPECT_NE(result.out.find(part), std::string::npos) << c.command << part << result.out;
    for (const std::string& part : c.lacks)
      EXPECT_EQ(result.out.find(part), std::string::npos) << c.command << part;
  }
  // Every key a row names is a settings key, so none is lost on the way to the help.
  for (const CommandRow& row : CommandRows()) {
    for (const std::string_view key : row.keys) {
      EXPECT_NE(FindOptionKey(key), nullptr) << row.name << " " << key;
    }
  }
}

TEST(VerboseTest, TellsTheValuesInEffectOfTheKeysTheCommandReads) {
  TempFolder folder;
  WriteFile(folder / "film.txt", Cp1251("Всё хорошо.\r\n"));
  // "changeyo" is accepted in lower case and told under its proper spelling, ChangeYo=1.
  // Delimiters is set as well, but correct does not read it, so it must be absent from the line.
  const CliResult result = RunCli({"--verbose", "--set", "changeyo=1", "--set", "Delimiters=«!",
                                   "correct", folder / "film.txt"});
  EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
            "kestro-cli: options: Encoding=auto CaseCorrection=0 ChangeApostroph=0 ChangeYo=1 "
            "RussianTypography=0 RestoreYo=0\n");
  EXPECT_NE(result.err.find(": read as Windows-1251\n"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kestro::cli
