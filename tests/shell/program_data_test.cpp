/*
 * Checks how the shell finds and loads its data: the table of words with ё, the Hunspell
 * dictionaries and the user's own words. Finding and loading are separate steps: ProgramDataPath
 * and HunspellFolders give places, while YoDictionaryAt and SpellingDictionariesWith return a
 * source that does the reading when it is called. Faults in the files come out of that call as a
 * std::runtime_error, whose text the tests search. Tests that need the real Russian dictionary
 * skip the rest where it is not installed.
 */
#include "shell/program_data.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/file_system.hpp"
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
  // The installed data folder exists by now but holds no table, so the answer is the path beside
  // the program, even though nothing is there either.
  EXPECT_EQ(ProgramDataPath(bin, kYoTableName), bin + "kestro-yo.txt");  // none: beside
  WriteFile(root / NativePath("usr/share/kestro/kestro-yo.txt"), "ёж\t++\n");
  const std::string installed = ProgramDataPath(bin, kYoTableName);
  EXPECT_EQ(ReadWholeFile(installed), "ёж\t++\n");
  WriteFile(bin + "kestro-yo.txt", "ёлка\t++\n");
  EXPECT_EQ(ProgramDataPath(bin, kYoTableName), bin + "kestro-yo.txt");
  // The path found earlier stays usable after a copy appears beside the program. The second pair
  // of parentheses calls the source, which reads the table and yields its one word.
  EXPECT_EQ(YoDictionaryAt(installed)().size(), 1u);
}

TEST(ProgramDataTest, AMissingOrDamagedTableIsOneLineThatNamesIt) {
  TempFolder folder;
  // The first line is well formed; the second has no tab, and that is enough for the whole table
  // to be refused.
  WriteFile(folder / "damaged.txt", "ещё\t++\nещё без табуляции\n");
  for (const std::string& path : {folder / "missing.txt", folder / "damaged.txt"}) {
    // Made outside the try block: building the source must not throw for a missing file, only
    // calling it may.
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
  // The check above needs no installed dictionary, so it comes before this skip and runs on every
  // machine.
  if (!FindHunspellDictionary("ru_RU", HunspellFolders())) {
    GTEST_SKIP() << "hunspell-ru is not installed";
  }
  // A file as a Windows editor may save it: byte order mark, CRLF line ends, a comment, a blank
  // line and an indented word. Only the two names are to remain, trimmed and in lower case.
  WriteFile(folder / "words.txt", "\xEF\xBB\xBF# names\r\nХогвартс\r\n\r\n  Дамблдор \r\n");
  const SpellingDictionaries loaded =
      SpellingDictionariesWith(folder / "words.txt", HunspellFolders())();
  EXPECT_EQ(loaded.userWords, Cp1251({"хогвартс", "дамблдор"}));
  EXPECT_TRUE(loaded.russian->Knows(Cp1251("ещё")));
  EXPECT_TRUE(loaded.russian->Knows(Cp1251("кто-то")));
  EXPECT_FALSE(loaded.russian->Knows(Cp1251("превет")));
}

// Hunspell itself loads such files as a dictionary of no words: every word would be unknown.
TEST(ProgramDataTest, ADictionaryThatKnowsNoWordsIsOneLineThatNamesIt) {
  const struct {
    const char* what;
    std::string aff;
    std::string dic;
  } cases[] = {
      {"empty", "", ""},
      {"no words", "SET UTF-8\n", "0\n"},
      {"KOI8-R", "SET KOI8-R\n", "2\n\xDE\xD4\xCF\n\xC4\xCF\xCD\n"},  // что, дом
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteFile(folder / "ru_RU.aff", c.aff);
    WriteFile(folder / "ru_RU.dic", c.dic);
    try {
      static_cast<void>(SpellingDictionariesWith(folder / "words.txt", {folder.path()})());
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(folder / "ru_RU.dic"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find("knows no words"), std::string::npos) << c.what << ": " << message;
    }
  }
}

#ifndef _WIN32
// The folders of $DICPATH, as Hunspell's own tools split it, then Debian's folder.
TEST(ProgramDataTest, LooksForDictionariesInDicPathThenInDebiansFolder) {
  ::setenv("DICPATH", "/opt/словари::/home/anna/dict", 1);
  // The empty entry between the two colons is dropped, and the standard folder comes last.
  EXPECT_EQ(HunspellFolders(),
            (std::vector<std::string>{"/opt/словари", "/home/anna/dict", "/usr/share/hunspell"}));
  ::unsetenv("DICPATH");
  EXPECT_EQ(HunspellFolders(), std::vector<std::string>{"/usr/share/hunspell"});
}
#endif

#ifdef _WIN32
// On Windows the dictionaries lie beside the program or in the folders of DICPATH (split at
// ";"), and Hunspell, which opens files by ANSI names, finds them in a Russian folder too.
TEST(ProgramDataTest, WindowsFindsDictionariesBesideTheProgramAndInRussianFolders) {
  TempFolder folder;
  ::_putenv_s("DICPATH", (folder / "a;" + folder / "b").c_str());
  // Neither folder has been created: the list follows the variable, in its order, with the
  // program's own dictionaries folder last.
  const std::vector<std::string> folders = HunspellFolders();
  EXPECT_EQ(folders, (std::vector<std::string>{folder / "a", folder / "b",
                                               ProgramFolder() + "dictionaries"}));
  ::_putenv_s("DICPATH", "Z:\\usr\\share\\hunspell");
  const std::optional<DictionaryFiles> debian = FindHunspellDictionary("ru_RU", HunspellFolders());
  if (!debian) GTEST_SKIP() << "hunspell-ru is not installed";
  const std::string russian = folder / "Словари";
  std::filesystem::create_directory(FileSystemPath(russian));
  for (const char* name : {"ru_RU.aff", "ru_RU.dic"}) {
    std::filesystem::copy_file(FileSystemPath(JoinPath(FolderOf(debian->aff), name)),
                               FileSystemPath(JoinPath(russian, name)));
  }
  // Only the new folder is searched, so a hit can come from nothing but the copies.
  const std::optional<DictionaryFiles> copied = FindHunspellDictionary("ru_RU", {russian});
  ASSERT_TRUE(copied);
  HunspellSpeller speller(*copied);
  EXPECT_TRUE(speller.Knows(Cp1251("ещё")));
  EXPECT_FALSE(speller.Knows(Cp1251("превет")));
}
#endif

}  // namespace
}  // namespace kestro
