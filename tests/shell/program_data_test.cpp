#include "shell/program_data.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/settings_location.hpp"
#include "spelling/hunspell_speller.hpp"
#include "support/cp1251.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace test_support;

// A program folder laid out as an install lays it out: bin/ and share/kestro/ beside it.
TEST(ProgramDataTest, FindsTheFileBesideTheProgramThenInTheInstalledData) {
  TempFolder root;
  MakeFolders(root / NativePath("usr/bin"));
  MakeFolders(root / NativePath("usr/share/kestro"));
  const std::string bin = root / NativePath("usr/bin/");
  EXPECT_EQ(ProgramDataPath(bin, kYoTableName), bin + "kestro-yo.txt");  // none: beside
  WriteFile(root / NativePath("usr/share/kestro/kestro-yo.txt"), "ёж\t++\n");
  const std::string installed = ProgramDataPath(bin, kYoTableName);
  EXPECT_EQ(ReadWholeFile(installed), "ёж\t++\n");
  WriteFile(bin + "kestro-yo.txt", "ёлка\t++\n");
  EXPECT_EQ(ProgramDataPath(bin, kYoTableName), bin + "kestro-yo.txt");
  EXPECT_EQ(YoDictionaryAt(installed)().size(), 1u);
}

TEST(ProgramDataTest, AMissingOrDamagedTableIsOneLineThatNamesIt) {
  TempFolder folder;
  WriteFile(folder / "damaged.txt", "ещё\t++\nещё без табуляции\n");
  for (const std::string& path : {folder / "missing.txt", folder / "damaged.txt"}) {
    const YoDictionarySource source = YoDictionaryAt(path);
    try {
      static_cast<void>(source());
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(path), std::string::npos) << text;
      EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
  }
}

TEST(ProgramDataTest, SpellingNeedsTheRussianDictionaryAndReadsTheUsersWords) {
  TempFolder folder;
  const SpellingSource none = SpellingDictionariesWith(folder / "words.txt", {folder / "none"});
  try {
    static_cast<void>(none());
    ADD_FAILURE() << "no dictionary, yet loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("hunspell-ru"), std::string::npos) << error.what();
  }
  if (!FindHunspellDictionary("ru_RU", HunspellFolders())) {
    GTEST_SKIP() << "hunspell-ru is not installed";
  }
  WriteFile(folder / "words.txt", "\xEF\xBB\xBF# names\r\nХогвартс\r\n\r\n  Дамблдор \r\n");
  const SpellingDictionaries loaded =
      SpellingDictionariesWith(folder / "words.txt", HunspellFolders())();
  EXPECT_EQ(loaded.userWords, Cp1251({"хогвартс", "дамблдор"}));
  EXPECT_TRUE(loaded.russian->Knows(Cp1251("ещё")));
  EXPECT_TRUE(loaded.russian->Knows(Cp1251("кто-то")));
  EXPECT_FALSE(loaded.russian->Knows(Cp1251("превет")));
}

}  // namespace
}  // namespace kestro
