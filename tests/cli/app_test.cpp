/*
 * Calls the command line's entry point inside the test process, with string streams in place of
 * standard output and error, and compares the exit status and the text written to each. The tests
 * cover the help and version output, the shape of a usage error, and which fault is told when a
 * line has several. The paths in the fault cases, such as /a/film.txt, are never created here:
 * those cases are to be refused for their form.
 */
#include "cli/app.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The views in `args` must stay valid until the run ends; literals do, while a built path has to
// be kept in a variable by the caller. The streams are new for each call, so no text carries over
// from one run to the next.
Result RunCli(std::vector<std::string_view> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CliAppTest, HelpAndVersionSucceed) {
  const Result help = RunCli({"--help"});
  EXPECT_EQ(help.status, kExitCompleted);
  EXPECT_NE(help.out.find("Usage: kestro-cli"), std::string::npos);
  EXPECT_NE(help.out.find("--set KEY=VALUE"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Result version = RunCli({"--version"});
  EXPECT_EQ(version.status, kExitCompleted);
  // Compared whole, so a new version number has to be changed here too.
  EXPECT_EQ(version.out, "kestro-cli 0.1.0\n");
}

TEST(CliAppTest, UsageErrorsExitWithTwoAndOneLine) {
  // The empty list is a call with no arguments: it counts as an error and prints nothing to
  // standard output, unlike --help.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {}, {"no-such-command"}, {"--set", "Bad=1", "x"}, {"--set", "SubLineLength=x"}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.status, kExitUsageError);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    // The first newline must be the last character, so the message is one finished line. On an
    // empty message this would pass by accident, as both sides would be npos; the ASSERT above
    // rules that out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(result.err.rfind("kestro-cli: ", 0), 0u) << result.err;
  }
}

// Each command's form is checked in its own order: a line with several faults is told the
// first one of that order, in the words the command has always used.
TEST(CliAppTest, FormFaultsAreToldInTheCommandsOrder) {
  const std::string subMask = test_support::NativePath("/a/*.sub");  // outlives the views
  // `told` leaves out the program's prefix and the closing hint, which the loop below adds. The
  // pairs fix the order of the checks: `convert --from bad --to worse` is told of 'worse', so --to
  // is looked at before --from.
  struct Case {
    std::vector<std::string_view> args;
    std::string told;
  } cases[] = {
      {{"to-one-line", "--mask", "*.len", "--from", "x"}, "--mask belongs to delete"},
      {{"unix-to-dos", "--mask", "*.len", "--from", "x", "a.txt"},
       "--from and --to belong to convert"},
      {{"test-length", "--mask", "*.len", "--out", "x"},
       "test-length writes no output file; --out does not apply"},
      {{"delete", "a.txt", "b.txt"}, "delete needs --mask MASK, such as *.len"},
      {{"convert", "--mask", "m", "a.txt"}, "convert needs --to PAGE"},
      {{"convert", "--to", "utf8", "--dir"}, "convert needs --from PAGE"},
      {{"convert", "--from", "bad", "--to", "worse"},
       "unknown page 'worse' (win1251, cp866, iso-8859-5, koi8-r, mac or utf8)"},
      {{"convert", "--from", "bad", "--to", "koi8-r"},
       "unknown page 'bad' (win1251, cp866, iso-8859-5, koi8-r, mac, utf8 or auto)"},
      {{"convert", "--from", "cp866", "--to", "UTF8", "--dir"},
       "cannot convert from cp866 to utf8"},
      {{"convert", "--from", "win1251", "--to", "utf8", "--dir", "--mask", "m"},
       "convert works on one file; --dir does not apply"},
      {{"html-space-fix", "--mask", "m", "a", "b"}, "--mask belongs to delete"},
      {{"correct", "a", "b", "--from", "x"}, "--from and --to belong to convert"},
      {{"correct", "a", "b", "--out", "x"}, "--out names the output of one PATH, not of 2"},
      {{"all-in-one", "--from", "x"}, "all-in-one needs a PATH"},
      {{"rename-out", "--from", "x", "--dir", "--out", "x", "/a/*.txt"},
       "--from and --to belong to convert"},
      {{"rename-out", "--dir", "--out", "x", "/a/*.sub"}, "--out does not go with --dir"},
      {{"delete", "--mask", "*.zz", "--dir", subMask},
       "with --dir, PATH ends in the mask *.txt, *.tx, *.srt, *.vtt or *.ass, not '*.sub'"},
      {{"delete", "--mask", "*.zz", "/a/film.txt"}, "unknown mask '*.zz' (such as *.len)"},
      {{"to-one-line", "/a/film.txt", "--out", "/a/film.full"},
       "--out names the log file of to-one-line: " + test_support::NativePath("/a/film.full")},
  };
  for (const Case& c : cases) {
    const Result result = RunCli(c.args);
    EXPECT_EQ(result.status, kExitUsageError) << c.told;
    // Equality, not a search: a second fault told in the same run would fail the case as well.
    EXPECT_EQ(result.err, "kestro-cli: " + c.told + " (see kestro-cli --help)\n");
  }
}

TEST(CliAppTest, HelpShowsWhatEachCommandMustBeGivenAndWhatReplacesItsInput) {
  const std::string help = RunCli({"--help"}).out;
  // The command forms have a newline on both sides, so each must be a whole line of the help. The
  // last two parts are pieces of its running text, and the first of them ends at a line break, so
  // wrapping that text differently fails here.
  for (const char* part :
       {"\n  fix-delimiters PATH...\n", "\n  test-length PATH...\n",
        "\n  convert --from PAGE --to PAGE PATH...\n", "\n  unix-to-dos PATH...\n",
        "\n  rename-out PATH...\n", "\n  delete --mask MASK PATH...\n",
        "all-in-one and rename-out replace the input, and only with a complete\n",
        "replace its input (all-in-one, rename-out); with --dir"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace kestro::cli
