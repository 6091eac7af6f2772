/*
 * Drives the text commands through RunCli on small files in a TempFolder and compares the exit
 * status, the two streams and the files left behind with exact bytes. Without --out, a command
 * that writes an output names it after the input with the extension "out", and a log also takes
 * the input's name with an extension of its own. An existing output stops the next run, so the
 * order of runs inside a test matters: a later run on the same input needs its own --out or
 * expects that stop. Arguments that make no sense together are told apart from trouble with files
 * by kExitUsageError.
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

TEST(OperationCommandsTest, FixDelimitersWritesOutputLogAndStatus) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "Hello ,world\r\nab,cd\r\n");
  const Result result = RunCli({"fix-delimiters", folder / "film.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "Hello, world\r\nab, cd\r\n");
  EXPECT_TRUE(Exists(folder / "film.fix"));
  // Both lines count: the first had its space on the wrong side of the comma, the second had none.
  EXPECT_EQ(result.out, ">> 2 Fixed Strings\n");
  EXPECT_EQ(result.err, "");

  // A second run finds the output there and stops at the guard.
  const Result again = RunCli({"fix-delimiters", folder / "film.txt"});
  // The guard is a stop and not a file error, and its message carries no "kestro-cli: " prefix.
  EXPECT_EQ(again.status, kExitStoppedEarly);
  EXPECT_EQ(again.err, "Output File Exist!!!\n");
  EXPECT_EQ(again.out, "");
}

TEST(OperationCommandsTest, MessagesGoToStderrOneLineEach) {
  TempFolder folder;
  WriteFile(folder / "film.sub", "x\r\n");
  const Result rejected = RunCli({"to-one-line", folder / "film.sub"});
  EXPECT_EQ(rejected.status, kExitStoppedEarly);
  // One rejected run gives two messages, so each must end its own line.
  EXPECT_EQ(rejected.err, "Not Support File extension: sub\nNull Full-length-file\n");
  EXPECT_FALSE(Exists(folder / "film.out"));

  WriteFile(folder / "calm.txt", "Hello, world\r\n");
  const Result calm = RunCli({"fix-delimiters", folder / "calm.txt"});
  // Having nothing to fix still counts as completed: the line already has its space after the
  // comma, so only the message about the log appears and no output stays.
  EXPECT_EQ(calm.status, kExitCompleted);
  EXPECT_EQ(calm.err, "Null Fix-length-file\n");
  EXPECT_FALSE(Exists(folder / "calm.out"));
}

TEST(OperationCommandsTest, ToOneLineHonoursOutAndSettings) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "text\r\n12\r\nmore\r\n");
  // Options are accepted before the command as well as after the path.
  const Result result =
      RunCli({"--set", "FirstNumber=0", "--set", "SubtitleFullLength=3", "to-one-line",
              folder / "film.txt", "--out", folder / "joined.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  // With FirstNumber=0 the bare "12" is joined like any other text and does not start a new
  // subtitle.
  EXPECT_EQ(ReadFile(folder / "joined.txt"), "text 12 more\r\n\r\n");
  EXPECT_FALSE(Exists(folder / "film.out"));
  // The log keeps the input's name although --out moved the output. With a limit of 3, "text" and
  // "more" (4 letters each) are logged as 1 and 3, their places in the input; "12" has 2
  // characters and gets no entry.
  EXPECT_EQ(ReadFile(folder / "film.full"),
            "1 = Subtitle Full Length is 4 > 3\r\n"
            "3 = Subtitle Full Length is 4 > 3\r\n");
  EXPECT_EQ(result.out, "");
}

TEST(OperationCommandsTest, MissingInputStopsAndUnwritableOutputFails) {
  TempFolder folder;
  EXPECT_EQ(RunCli({"to-one-line", folder / "missing.txt"}).status, kExitStoppedEarly);
  WriteFile(folder / "film.txt", "x\r\n");
  // The input exists here, so the failure can only come from the output's missing folder. That is
  // a file error, while a missing input is an early stop.
  const Result failed =
      RunCli({"to-one-line", folder / "film.txt", "--out", folder / "no/dir/film.out"});
  EXPECT_EQ(failed.status, kExitFileError);
  EXPECT_NE(failed.err.find("No such file or directory"), std::string::npos);
}

TEST(OperationCommandsTest, NoPathOrOneOutputForSeveralIsAUsageError) {
  EXPECT_EQ(RunCli({"to-one-line"}).status, kExitUsageError);
  // Neither a.txt nor b.txt is created by this test; the clash between two inputs and one --out is
  // reported as a usage error, not as a missing file.
  EXPECT_EQ(RunCli({"fix-delimiters", "a.txt", "b.txt", "--out", "c.out"}).status, kExitUsageError);
}

// The log is written after the output: an output at the log's path would be lost.
TEST(OperationCommandsTest, OutputAtTheLogPathIsRefused) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "a ,b\r\n");
  EXPECT_EQ(RunCli({"to-one-line", folder / "film.txt", "--out", folder / "film.full"}).status,
            kExitUsageError);
  EXPECT_EQ(RunCli({"fix-delimiters", folder / "film.txt", "--out", folder / "film.fix"}).status,
            kExitUsageError);
  // The refusal comes before any writing, so not even an empty file appears at the log's path.
  EXPECT_FALSE(Exists(folder / "film.fix"));
  // Only the command's own log name is barred: film.full is the log of to-one-line, while
  // fix-delimiters logs to film.fix, so nothing would overwrite this output.
  EXPECT_EQ(RunCli({"fix-delimiters", folder / "film.txt", "--out", folder / "film.full"}).status,
            kExitCompleted);
}

TEST(OperationCommandsTest, SetLengthCutsAndLogsWhenAsked) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "1\r\naa bb cc dd\r\n");
  const Result result = RunCli({"set-length", folder / "film.txt", "--set", "SubLineLength=5",
                                "--set", "WriteLogOnSetLength=1", "--set", "SubLineCount=1"});
  EXPECT_EQ(result.status, kExitCompleted);
  // The limit of 5 cuts the 11 characters at the middle space, which is dropped: "aa bb" and "cc
  // dd" are exactly 5 long, so a line at the limit is allowed.
  EXPECT_EQ(ReadFile(folder / "film.out"), "1\r\naa bb\r\ncc dd\r\n");
  // The cut leaves 2 lines where SubLineCount allows 1, which is what brings subtitle 1 into the
  // log.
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

  // This reads film.txt again, still uncorrected, since correct wrote its result to film.out.
  const Result tested = RunCli({"test-length", folder / "film.txt", "--set", "SubLineLength=5"});
  EXPECT_EQ(tested.status, kExitCompleted);
  EXPECT_EQ(tested.out, ">>> 2 Wrong Subtitles\n");
  EXPECT_TRUE(Exists(folder / "film.len"));
  // The result of test-length is its log, so --out is refused as a usage error.
  EXPECT_EQ(RunCli({"test-length", folder / "film.txt", "--out", folder / "x"}).status,
            kExitUsageError);
}

TEST(ConversionCommandsTest, ConvertBetweenPages) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");  // Привет
  EXPECT_EQ(RunCli({"convert", "--from", "win1251", "--to", "koi8-r", folder / "film.txt"}).status,
            kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xF0\xD2\xC9\xD7\xC5\xD4\r\n");
  // Page names are taken in either case and after "=" too. The run needs --out because film.out
  // already exists from the first conversion.
  EXPECT_EQ(RunCli({"convert", "--from=WIN1251", "--to=utf8", folder / "film.txt", "--out",
                    folder / "film.utf8"})
                .status,
            kExitCompleted);
  // UTF-8 output starts with a byte order mark (EF BB BF), followed by two bytes for each of the
  // six letters.
  EXPECT_EQ(ReadFile(folder / "film.utf8"),
            "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
  const Result exists =
      RunCli({"convert", "--from", "win1251", "--to", "cp866", folder / "film.txt"});
  EXPECT_EQ(exists.status, kExitStoppedEarly);
  EXPECT_EQ(exists.err, "Output File Exist!!!\n");
}

// convert carries every character both pages have, and tells on stderr what it left out;
// --letters-only (and --set ConvertAllCharacters=0) move the 64 letters alone. The window's
// choice in a settings file does not steer the command line.
TEST(ConversionCommandsTest, AllCharactersUnlessLettersOnly) {
  TempFolder folder;
  const std::string film = folder / "film.txt";
  // The sign ≈ (byte 97) exists in KOI8-R but not in Windows-1251, and ё (byte A3) lies outside
  // the 64 letters, so this one line tells both modes apart. Counted in characters, ≈ stands at
  // column 5.
  WriteFile(film, "\xF7\xD3\xA3 \x97 \xC4\xC1\r\n");  // KOI8-R "Всё ≈ да"
  WriteFile(folder / "window.ini", "[Settings]\r\nConvertAllCharacters=0\r\n");
  const std::string lost =
      "kestro-cli: " + film +
      ": 1 character has no form in Windows-1251 and was left out; the first at line 1, "
      "column 5 (U+2248)\n";
  // Leaving out ≈ keeps the spaces on both sides, hence two in a row. In the letters-only cases
  // the bytes A3 and 97 pass through unchanged, so nothing is lost and standard error stays empty.
  struct Case {
    std::vector<std::string> options;
    std::string output;
    std::string err;
  } cases[] = {
      {{}, "\xC2\xF1\xB8  \xE4\xE0\r\n", lost},
      {{"--settings", folder / "window.ini"}, "\xC2\xF1\xB8  \xE4\xE0\r\n", lost},
      {{"--letters-only"}, "\xC2\xF1\xA3 \x97 \xE4\xE0\r\n", ""},
      {{"--set", "ConvertAllCharacters=0"}, "\xC2\xF1\xA3 \x97 \xE4\xE0\r\n", ""},
  };
  int run = 0;
  for (const Case& c : cases) {
    // Each case gets a new output name, out0 to out3, because an existing output would stop the
    // run.
    const std::string out = folder / ("out" + std::to_string(run++));
    std::vector<std::string> args = {"convert", "--from", "koi8-r", "--to",
                                     "win1251", film,     "--out",  out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result result = RunCli(args);
    EXPECT_EQ(result.status, kExitCompleted);
    EXPECT_EQ(ReadFile(out), c.output);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(RunCli({"correct", "--letters-only", film}).err,
            "kestro-cli: --letters-only belongs to convert (see kestro-cli --help)\n");
}

// A source that is plainly something else is told, and converted as asked all the same;
// --from auto takes the source from the input.
TEST(ConversionCommandsTest, SourceTellsAndAuto) {
  TempFolder folder;
  const std::string utf8 = folder / "utf8.txt";
  WriteFile(utf8, "\xD0\x92\xD1\x81\xD1\x91\r\n");  // Всё in UTF-8
  // With --letters-only the warning is the only line on standard error. Carrying all characters,
  // byte 92 read as KOI8-R is a block sign that Windows-1251 lacks, which would call for a second
  // message.
  const Result told = RunCli({"convert", "--letters-only", "--from", "koi8-r", "--to", "win1251",
                              utf8, "--out", folder / "told.txt"});
  EXPECT_EQ(told.status, kExitCompleted);
  EXPECT_EQ(told.err, "kestro-cli: " + utf8 + ": looks like UTF-8, not KOI8-R\n");
  EXPECT_TRUE(Exists(folder / "told.txt"));

  const Result automatic = RunCli({"convert", "--from", "auto", "--to", "win1251", "--verbose",
                                   utf8, "--out", folder / "auto.txt"});
  EXPECT_EQ(automatic.status, kExitCompleted);
  // --verbose adds both lines: the options in force, where ConvertAllCharacters=1 is the command
  // line's own default, and the encoding that auto settled on.
  EXPECT_EQ(automatic.err, "kestro-cli: options: ConvertAllCharacters=1\nkestro-cli: " + utf8 +
                               ": read as UTF-8\n");
  EXPECT_EQ(ReadFile(folder / "auto.txt"), "\xC2\xF1\xB8\r\n");

  // KOI8-R text (of enough letters to be told) is told by its letters; it converts to
  // win1251, and to nothing outside the table.
  const std::string koi8 = folder / "koi8.txt";
  const std::string koi8Line =
      "\xD0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2! \xF7\xD3\xC5 \xC8\xCF\xD2\xCF\xDB\xCF\r\n";
  // The line holds 18 letters; doubling it gives detection 36 to judge by.
  WriteFile(koi8, koi8Line + koi8Line);
  EXPECT_EQ(RunCli({"convert", "--from=AUTO", "--to", "win1251", koi8}).status, kExitCompleted);
  const std::string win1251Line =
      "\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xC2\xF1\xE5 \xF5\xEE\xF0\xEE\xF8\xEE\r\n";
  EXPECT_EQ(ReadFile(folder / "koi8.out"), win1251Line + win1251Line);
  const Result outside =
      RunCli({"convert", "--from", "auto", "--to", "utf8", koi8, "--out", folder / "none.txt"});
  // With auto the pair is known only after the input has been read, so an impossible one is an
  // early stop; the same kind of mistake with a named source is a usage error.
  EXPECT_EQ(outside.status, kExitStoppedEarly);
  EXPECT_EQ(outside.err,
            "kestro-cli: " + koi8 + ": looks like KOI8-R; cannot convert from koi8-r to utf8\n");
  EXPECT_FALSE(Exists(folder / "none.txt"));
}

TEST(ConversionCommandsTest, PairsOutsideTheTableAreUsageErrors) {
  // The rows include a page converted to itself, a missing --from, which does not fall back to
  // auto, and --from given to a command other than convert. No x.txt is created, so the arguments
  // must be judged before the input is looked for.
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
  // Lines that already end in \r\n are refused, so a second conversion cannot double the \r.
  const Result refused = RunCli({"unix-to-dos", folder / "dos.txt"});
  EXPECT_EQ(refused.err, "This is No Unix-formatted file!\n");
  EXPECT_FALSE(Exists(folder / "dos.out"));
  WriteFile(folder / "page.html", "<p>a\r\nb\r\n");
  EXPECT_EQ(RunCli({"html-space-fix", folder / "page.html"}).status, kExitCompleted);
  // The space goes in before the line end, and the \r\n itself is kept.
  EXPECT_EQ(ReadFile(folder / "page.out"), "<p>a \r\nb \r\n");
}

}  // namespace
}  // namespace kestro::cli
