#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "encoding/utf8.hpp"
#include "spelling/yo_restoration.hpp"
#include "spelling/yo_table.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

std::string W(std::string_view utf8) {
  return Utf8TextToWin1251(utf8);
}
std::string U(std::string_view win1251) {
  return Win1251TextToUtf8(win1251);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table the build made from the pinned dictionary, loaded once for these tests.
const YoDictionary& BuiltTable() {
  static const YoDictionary table = YoDictionary::FromTable(ReadFile(KESTRO_YO_TABLE));
  return table;
}

// What the restorer makes of a UTF-8 line, in UTF-8.
std::string Restored(std::string_view line, const YoDictionary& table = BuiltTable()) {
  YoRestorer restorer(table);
  std::string text = W(line);
  restorer.Restore(text);
  return U(text);
}

TEST(YoPatternTest, ExpandsWordsAndPatterns) {
  const struct {
    std::string_view line;
    std::vector<std::string> words;
  } cases[] = {
      {"ещё", {"ещё"}},
      {"Алён(ой|ою)", {"Алёной", "Алёною"}},
      {"Аксён(|а|ам)", {"Аксён", "Аксёна", "Аксёнам"}},
      {"_берёзник(ам|и)", {"_берёзникам", "_берёзники"}},
      {"вёдр(а|ами)ю", {"вёдраю", "вёдрамию"}},  // a tail after the group
      {"Грёз(|е)# Ирма Грезе, a note", {"Грёз", "Грёзе"}},
      {"  # only a comment", {}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandYoPattern(c.line), c.words) << c.line;
  for (const std::string_view bad : {"Аксён(а", "Аксёна)", "ёж(а)(б)", "tree", "ёж ёжик", "()"}) {
    EXPECT_THROW(static_cast<void>(ExpandYoPattern(bad)), std::invalid_argument) << bad;
  }
}

TEST(YoTableTest, BuildsTheCasesOfEachWordFromBothLists) {
  const std::string table = BuildYoTable("ещё\n_киёв\nАлён(а|ой)\nнедешёвой\nвёсла\nКлён\nклён\n",
                                         "всё\nКиёв\nнедёшевой\nвёсла\nПётр\n");
  EXPECT_EQ(table,
            "алёна\t.+\n"
            "алёной\t.+\n"
            "вёсла\t??\n"      // safe and not safe at once: only suggested
            "всё\t??\n"        // not safe: both cases suggested
            "ещё\t++\n"        // lower case serves capitalised words too
            "киёв\t+?\n"       // "_" for lower case; the capitalised city only suggested
            "клён\t++\n"       // a capitalised entry as well changes nothing
            "недешёвой\t??\n"  // two readings: only the first suggested
            "пётр\t.?\n");
  const YoDictionary dictionary = YoDictionary::FromTable(table);
  EXPECT_EQ(dictionary.Find(W("еще"), false)->use, YoUse::kRestore);
  EXPECT_EQ(dictionary.Find(W("еще"), false)->yoLetters, 0b100u);
  EXPECT_EQ(dictionary.Find(W("киев"), true)->use, YoUse::kSuggest);
  EXPECT_FALSE(dictionary.Find(W("алена"), false).has_value());
  EXPECT_FALSE(dictionary.Find(W("дерево"), false).has_value());
  EXPECT_THROW(static_cast<void>(BuildYoTable("ёлка\nслово\n", "")), std::invalid_argument);
}

TEST(YoTableTest, RefusesADamagedTableNamingTheLine) {
  for (const std::string_view bad : {"ещё\t+\n", "ещё ++\n", "ещё\t+!\n", "\t++\n", "tree\t++\n"}) {
    const std::string table = "# header\nёж\t++\n" + std::string(bad);
    try {
      static_cast<void>(YoDictionary::FromTable(table));
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
  }
}

// Words whose е form is a word too must never change, whatever the case.
TEST(YoRestorerTest, LeavesAmbiguousWordsAndRestoresSafeOnes) {
  const struct {
    std::string_view line;
    std::string_view restored;
  } cases[] = {
      {"Еще раз", "Ещё раз"},
      {"ЕЩЕ РАЗ", "ЕЩЁ РАЗ"},
      {"ее дом", "её дом"},
      {"её дом", "её дом"},
      {"Мы все знаем, все равно все пропало.", "Мы все знаем, все равно все пропало."},
      {"Небо чистое, а небо во рту болит.", "Небо чистое, а небо во рту болит."},
      {"совершенный план, совершенное преступление", "совершенный план, совершенное преступление"},
      {"Федор и Петр", "Федор и Петр"},  // names the dictionary does not vouch for
      {"берет, узнаем, осел, слез, лен, нем, поем, падеж, мел",
       "берет, узнаем, осел, слез, лен, нем, поем, падеж, мел"},
      {"Все берет. ВСЕ УЗНАЕМ. Осел слез.", "Все берет. ВСЕ УЗНАЕМ. Осел слез."},
      {"трехэтажный дом", "трёхэтажный дом"},
      {"Трехъярусный", "Трёхъярусный"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Restored(c.line), c.restored) << c.line;
}

TEST(YoRestorerTest, KeepsToWordBoundariesTagsAndCodes) {
  const struct {
    std::string_view line;
    std::string_view restored;
  } cases[] = {
      {"<i>еще</i> раз", "<i>ещё</i> раз"},  // text between tags is text
      {"<font color=\"еще\">да</font>", "<font color=\"еще\">да</font>"},
      {"{\\fnеще}еще", "{\\fnеще}ещё"},  // an override block is not
      {"еще2 2еще ещеabc abcеще еще_", "еще2 2еще ещеabc abcеще еще_"},
      {"еще-то кое-где", "ещё-то кое-где"},  // hyphenated: each part by itself
      {"ееее еще", "ееее ещё"},              // a word is whole, not a part
      {"см. www.еще.рф и https://ya.ru/еще", "см. www.еще.рф и https://ya.ru/еще"},
      {"еЩе", "еЩё"},  // each letter keeps its case
  };
  for (const auto& c : cases)
    EXPECT_EQ(Restored(c.line), c.restored) << c.line;
}

TEST(YoRestorerTest, TellsEachRestoredAndSuggestedWord) {
  YoRestorer restorer(BuiltTable());
  std::string line = W("Еще все придет.");
  const std::vector<YoFinding>& found = restorer.Restore(line);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(U(found[0].before) + ">" + U(found[0].after), "Еще>Ещё");
  EXPECT_EQ(found[0].use, YoUse::kRestore);
  EXPECT_EQ(U(found[1].before) + ">" + U(found[1].after), "все>всё");
  EXPECT_EQ(found[1].use, YoUse::kSuggest);
  EXPECT_EQ(U(found[2].after), "придёт");
  EXPECT_EQ(U(line), "Ещё все придёт.");
}

// A text written with ё where it belongs, typed again without it: the restorer must put back
// no ё where the text has е, and at least 90 % of the ё letters the dictionary calls safe.
TEST(YoRestorerTest, RestoresARealisticTextWithoutWrongChanges) {
  const std::string truth = W(ReadFile(std::string(KESTRO_TEST_DATA) + "/spelling/yo_text.txt"));
  std::string typed = truth;
  for (char& c : typed) {
    if (c == '\xB8') c = '\xE5';
    if (c == '\xA8') c = '\xC5';
  }
  YoRestorer restorer(BuiltTable());
  std::string restored;
  for (std::size_t start = 0; start < typed.size();) {
    const std::size_t end = std::min(typed.find('\n', start), typed.size());
    std::string line = typed.substr(start, end - start);
    restorer.Restore(line);
    restored += line + "\n";
    start = end + 1;
  }
  ASSERT_EQ(restored.size(), truth.size() + (truth.back() == '\n' ? 0 : 1));
  int yoWords = 0;
  int restoredWords = 0;
  int safeWords = 0;
  int restoredSafe = 0;
  int wrong = 0;
  for (std::size_t i = 0; i < truth.size();) {
    if (!IsCyrillicCapital(truth[i]) && !IsCyrillicSmall(truth[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < truth.size() && (IsCyrillicCapital(truth[end]) || IsCyrillicSmall(truth[end])))
      ++end;
    const std::string word = truth.substr(i, end - i);
    const std::string got = restored.substr(i, end - i);
    const bool hasYo = word.find_first_of("\xB8\xA8") != std::string::npos;
    if (got != word && got != typed.substr(i, end - i)) ++wrong;  // a ё the text lacks
    if (hasYo) {
      ++yoWords;
      if (got == word) ++restoredWords;
      const auto reading = BuiltTable().Find(FoldCase(word), IsCyrillicCapital(word[0]));
      if (reading && reading->use == YoUse::kRestore) {
        ++safeWords;
        if (got == word) ++restoredSafe;
      }
    }
    if (!hasYo && got != word) ADD_FAILURE() << "changed " << U(word) << " to " << U(got);
    i = end;
  }
  EXPECT_GE(yoWords, 200);
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(restoredSafe * 10, safeWords * 9) << restoredSafe << " of " << safeWords;
  // Of all the words with ё, the not-safe ones (всё, names) stay as typed: a share that only
  // a better table could raise.
  EXPECT_GE(restoredWords * 100, yoWords * 85) << restoredWords << " of " << yoWords;
  RecordProperty("yo_words", yoWords);
  RecordProperty("safe_words", safeWords);
  RecordProperty("restored_safe", restoredSafe);
  std::cout << "ё words: " << yoWords << " (restored " << restoredWords << "), safe: " << safeWords
            << " (restored " << restoredSafe << ")\n";
}

}  // namespace
}  // namespace kestro
