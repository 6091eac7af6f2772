/*
 * Checks how a list of arguments is turned into a CommandLine, without running a command. Options
 * are read on either side of the command until a bare double dash, and settings start from
 * defaults that each --set then overwrites in turn. Text values arrive as UTF-8 and are stored as
 * Windows-1251 bytes. A fault is thrown as a UsageError, whose message the last test examines.
 */
#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestro::cli {
namespace {

CommandLine Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

TEST(CommandLineTest, OptionsMayStandBeforeOrAfterTheCommand) {
  // --set takes the argument after it as its value, so the command here is set-length and not
  // SubLineLength=40.
  const CommandLine before = Parse({"--set", "SubLineLength=40", "set-length", "film.txt"});
  const CommandLine after = Parse({"set-length", "film.txt", "--set", "SubLineLength=40"});
  for (const CommandLine* line : {&before, &after}) {
    EXPECT_EQ(line->command, "set-length");
    EXPECT_EQ(line->arguments, std::vector<std::string>{"film.txt"});
    EXPECT_EQ(line->options.sedSubLineLength, 40);
  }
}

#ifdef _WIN32
// Paths written with "/" are taken with Windows' "\\"; a --set value stays as it is.
TEST(CommandLineTest, SlashesInPathsAreWindowsSeparators) {
  const CommandLine line = Parse({"--dir", "correct", "C:/subs/*.txt", "--settings",
                                  "D:/kestro/KestroSet.ini", "--set", "Delimiters=,/"});
  EXPECT_EQ(line.arguments, std::vector<std::string>{"C:\\subs\\*.txt"});
  EXPECT_EQ(line.settingsPath, "D:\\kestro\\KestroSet.ini");
  EXPECT_EQ(line.options.edDelimiters, ",/");
  // The log and output paths are converted like PATH and the settings path above.
  EXPECT_EQ(Parse({"fix-delimiters", "-", "--log", "logs/film.fix"}).logPath, "logs\\film.fix");
  EXPECT_EQ(Parse({"correct", "a/b.txt", "--out", "c/d.out"}).outPath, "c\\d.out");
}
#endif

TEST(CommandLineTest, StartsFromTheMissingKeyDefaults) {
  // A command with no PATH still parses; whether it was given all it needs is not decided at this
  // step.
  const CommandLine line = Parse({"cmd"});
  EXPECT_TRUE(line.options.cbUseExclude);
  EXPECT_EQ(line.options.sedSubLineCount, 3);
  EXPECT_EQ(line.options.edExcludeFix, " <,!?)]");
  EXPECT_FALSE(line.outPath);
}

TEST(CommandLineTest, ReadsSettingsOutHelpAndDoubleDash) {
  const CommandLine line = Parse(
      {"--set=usEexclude=0", "--out", "x.out", "cmd", "--", "--set", "-file.txt", "--set", "A=B"});
  // The default is true, so false shows that the value arrived, although the key was written in
  // another letter case and joined to --set by '='.
  EXPECT_FALSE(line.options.cbUseExclude);
  EXPECT_EQ(line.outPath, "x.out");
  // After the double dash nothing is read as an option: the second --set and its A=B stay plain
  // arguments, in order.
  EXPECT_EQ(line.arguments, (std::vector<std::string>{"--set", "-file.txt", "--set", "A=B"}));
  EXPECT_TRUE(Parse({"x", "-h"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  EXPECT_EQ(Parse({"--out=o.txt"}).outPath, "o.txt");
  EXPECT_EQ(Parse({"-"}).command, "-");  // a lone dash is a plain argument
}

TEST(CommandLineTest, LaterSettingsWin) {
  const CommandLine line =
      Parse({"--set", "SubLineLength=40", "--set", "SUBLINELENGTH=30", "--set", "ChangeYo=1"});
  // Both spellings name one key, so 40 is stored first and then replaced by 30.
  EXPECT_EQ(line.options.sedSubLineLength, 30);
  EXPECT_TRUE(line.options.ChangeYo);
}

TEST(CommandLineTest, TextValuesAreConvertedFromUtf8) {
  const CommandLine line = Parse(
      {"--set", "WideLetters=\xD0\xB6\xD0\x96", "--set", "Delimiters=,!?", "--set", "ExcludeFix="});
  // Two letters of two UTF-8 bytes each become one byte each: D0 B6 gives E6, and D0 96 gives C6.
  EXPECT_EQ(line.options.WideLetters, "\xE6\xC6");
  EXPECT_EQ(line.options.edDelimiters, ",!?");
  // An empty value replaces the default list; it does not leave it in place.
  EXPECT_EQ(line.options.edExcludeFix, "");
  // Only the first '=' parts key from value, so later ones belong to the value.
  EXPECT_EQ(Parse({"--set", "Delimiters=a=b"}).options.edDelimiters, "a=b");
}

TEST(CommandLineTest, UsageErrorsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* mentions;
  } cases[] = {
      {{"--set", "Nope=1"}, "Nope"},
      {{"--set", "SubLineLength=abc"}, "SubLineLength"},
      {{"--set", "TAGtest="}, "TAGtest"},
      {{"--set", "NoEquals"}, "NoEquals"},
      {{"--set"}, "--set"},
      {{"--out"}, "--out"},
      {{"--frobnicate"}, "--frobnicate"},
      {{"--set", "Delimiters=\xC3\xA9"}, "Delimiters"},  // é has no Windows-1251 byte
      {{"--set", "Delimiters=\xE6"}, "Delimiters"},      // not UTF-8
      {{"--set", "LastDir=/x"}, "LastDir"},
  };
  for (const Case& c : cases) {
    try {
      (void)Parse(c.args);
      // Reached only if Parse returned without throwing, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.mentions;
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
      // The message holds no newline of its own, which keeps the printed error to a single line.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kestro::cli
