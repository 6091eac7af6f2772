// What kestro-cli offers an install: the words of its shell completion, taken from its own
// tables, and the measure module found where the install puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/completion.hpp"
#include "cli/lazy_measure.hpp"
#include "encoding/text_encoding.hpp"
#include "formats/subtitle_format.hpp"
#include "shell/command_table.hpp"
#include "shell/option_keys.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

std::vector<std::string> Words(const std::string& kind) {
  const CliResult result = RunCli({std::string(kCompleteOption), kind});
  EXPECT_EQ(result.status, kExitCompleted) << kind;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> words;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);)
    words.push_back(line);
  return words;
}

// Every word is one the command line takes, and none is missing.
TEST(CompletionWordsTest, EachKindListsWhatTheCommandLineTakes) {
  struct Kind {
    const char* name;
    std::size_t count;
    bool (*taken)(const std::string& word);
  };
  const Kind kinds[] = {
      {"commands", Commands().size(),
       [](const std::string& w) { return FindCommand(w) != nullptr; }},
      {"keys", OptionKeys().size(),
       [](const std::string& w) { return FindOptionKey(w) != nullptr; }},
      {"pages", TextPages().size(),
       [](const std::string& w) { return FindTextPage(w) != nullptr; }},
      {"encodings", EncodingChoiceNames().size(),
       [](const std::string& w) { return ParseEncodingChoice(w).has_value(); }},
      {"formats", 4, [](const std::string& w) { return FormatOfName(w).has_value(); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::vector<std::string> words = Words(kind.name);
    EXPECT_EQ(words.size(), kind.count);
    for (const std::string& word : words)
      EXPECT_TRUE(kind.taken(word)) << word;
  }
  const std::vector<std::string> commands = Words("commands");
  EXPECT_NE(std::find(commands.begin(), commands.end(), "fix-delimiters"), commands.end());
}

TEST(CompletionWordsTest, AnUnknownKindIsAUsageErrorWithNoWords) {
  const CliResult unknown = RunCli({std::string(kCompleteOption), "colours"});
  EXPECT_EQ(unknown.status, kExitUsageError);
  EXPECT_EQ(unknown.out, "");
  // Anywhere but alone with its kind, it is no option of the command line.
  EXPECT_EQ(RunCli({std::string(kCompleteOption), "commands", "extra"}).status, kExitUsageError);
}

class MeasureModulePathTest : public ::testing::Test {
 protected:
  MeasureModulePathTest() {
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "lib/kestro");
  }
  TempFolder root;
  std::string programDir = root / "bin/";
  std::string beside = root / "bin/libkestro-measure.so";
  std::string installed = root / "lib/kestro/libkestro-measure.so";
};

TEST_F(MeasureModulePathTest, BesideTheProgramFirstThenWhereTheInstallPutsIt) {
  EXPECT_EQ(MeasureModulePath(programDir), beside);  // neither: the build folder's place
  WriteFile(installed, "");
  EXPECT_EQ(std::filesystem::canonical(MeasureModulePath(programDir)),
            std::filesystem::canonical(installed));
  WriteFile(beside, "");
  EXPECT_EQ(MeasureModulePath(programDir), beside);
}

}  // namespace
}  // namespace kestro::cli
