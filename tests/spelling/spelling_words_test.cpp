#include <gtest/gtest.h>

#include "encoding/utf8.hpp"
#include "spelling/near_words.hpp"
#include "spelling/speller.hpp"
#include "spelling/spelling_words.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// The words SpellingWords picks from UTF-8 lines given one after another, joined by "|",
// Latin ones marked "L:", mixed ones "M:"; "/" between lines.
std::string Picked(std::initializer_list<std::string_view> lines) {
  SpellingWords words;
  std::string picked;
  for (const std::string_view utf8 : lines) {
    if (!picked.empty()) picked += "/";
    if (utf8.empty()) {
      words.StartSentence();
      continue;
    }
    const std::string line = Utf8TextToWin1251(utf8);
    std::string one;
    for (const SpellingWord& word : words.Find(line)) {
      if (!one.empty()) one += "|";
      if (word.script == WordScript::kLatin) one += "L:";
      if (word.script == WordScript::kMixed) one += "M:";
      one += Win1251TextToUtf8(line.substr(word.begin, word.end - word.begin));
    }
    picked += one;
  }
  return picked;
}

TEST(SpellingWordsTest, PicksTheWordsOfALine) {
  const struct {
    std::string_view line;
    std::string_view picked;
  } cases[] = {
      {"Привет, как дела?", "Привет|как|дела"},
      {"Кто-то пришёл из-за угла.", "Кто-то|пришёл|из-за|угла"},
      {"Я видел Машу и Петра.", "видел"},  // names inside a sentence; one-letter words
      {"Стой! Кто там? Никого... Тихо.", "Стой|Кто|там|Никого|Тихо"},
      {"Он сказал: «Превет, друг».", "Он|сказал|Превет|друг"},  // direct speech opens one
      {"Она ответила: — Харашо.", "Она|ответила|Харашо"},
      {"Он сказал «Нет» Маше.", "Он|сказал"},      // a quote without a colon is a name's
      {"<i>Привет</i> {\\an8}мир", "Привет|мир"},  // tags and blocks are no words
      {"<font color=\"синий\">да</font>", "да"},
      {"пиши на ann@mail.ru или www.сайт.рф", "пиши|на|или"},
      {"5км, mp3, 2-й, слово_два", ""},
      {"Это ok, don't, но cпасибо.", "Это|L:ok|L:don't|но|M:cпасибо"},
      {"А. С. Пушкин и т. е. всё", "Пушкин|всё"},       // after "С." a sentence may open
      {"ЗАЧЕМ ТЫ ЭТО ЗДЕЛАЛ?", "ЗАЧЕМ|ТЫ|ЭТО|ЗДЕЛАЛ"},  // a line in capitals has no names
      {"<i>ВЫХОД НА КРЫШУ</i>", "ВЫХОД|НА|КРЫШУ"},
      {"Это США или НАТО.", "Это|или"},  // capitals in a line of small letters are names
      {"вот д’Артаньян и don’t", "вот|д’Артаньян|L:don’t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Picked({c.line}), c.picked) << c.line;
}

TEST(SpellingWordsTest, CarriesTheSentenceAcrossLinesAndSubtitles) {
  // A capital at the start of a continuation line is a name; a new subtitle, a dash of
  // dialogue or an end of sentence opens a sentence again.
  EXPECT_EQ(Picked({"Мы пошли к", "Андрею домой."}), "Мы|пошли/домой");
  EXPECT_EQ(Picked({"Мы пошли домой.", "Андрей спал."}), "Мы|пошли|домой/Андрей|спал");
  EXPECT_EQ(Picked({"Мы пошли к", "", "Андрею домой."}), "Мы|пошли//Андрею|домой");
  EXPECT_EQ(Picked({"Ну что", "- Ладно, иду."}), "Ну|что/Ладно|иду");
  EXPECT_EQ(Picked({"Ну что", "-Ладно, иду."}), "Ну|что/Ладно|иду");
}

TEST(NearWordsTest, FindsKnownWordsOneSlipAway) {
  const std::vector<std::string> known = {"привет",  "Привет",  "ПРИВЕТ",   "хороший",
                                          "дом",     "дома",    "спасибо",  "Спасибо",
                                          "house",   "dom",     "била",     "вила",
                                          "жила",    "дела",    "happy",    "hazy",
                                          "hay",     "ром",     "дым",      "здесь",
                                          "смесь",   "свесь",   "сделать",  "заделать",
                                          "вделать", "будущий", "бушующий", "world",
                                          "weld",    "wild",    "wold",     std::string(30, 'a')};
  const KnownWord knows = [&known](std::string_view word) {
    return std::find(known.begin(), known.end(), Win1251TextToUtf8(word)) != known.end();
  };
  const auto near = [&knows](std::string_view utf8, std::size_t count = 3) {
    std::string joined;
    for (const std::string& word : NearWords(Utf8TextToWin1251(utf8), knows, count))
      joined += (joined.empty() ? "" : "|") + Win1251TextToUtf8(word);
    return joined;
  };
  EXPECT_EQ(near("превет"), "привет");  // a letter replaced
  EXPECT_EQ(near("Превет"), "Привет");  // the case kept
  EXPECT_EQ(near("ПРЕВЕТ"), "ПРИВЕТ");
  EXPECT_EQ(near("хорошйи"), "хороший");   // neighbours swapped
  EXPECT_EQ(near("спассибо"), "спасибо");  // a letter too many
  EXPECT_EQ(near("дм", 1), "дом");         // a letter missing
  EXPECT_EQ(near("дон"), "дом");
  EXPECT_EQ(near("hause"), "house");      // Latin words take Latin letters
  EXPECT_EQ(near("Cпасибо"), "Спасибо");  // a Latin C among Russian letters
  EXPECT_EQ(near("дор", 1), "дом");
  EXPECT_EQ(near("абвгд"), "");
  // The likeliest slips first, wherever they are in the word: a vowel for a vowel before a
  // change of the first letter, a doubled letter before a consonant replaced.
  EXPECT_EQ(near("дила"), "дела|била|вила");
  EXPECT_EQ(near("hapy"), "happy|hazy|hay");
  EXPECT_EQ(near("дом", 5), "дым|дома|ром");  // never the word itself
  // A consonant for its pair sounds alike, even at the start; a vowel left out or put in
  // comes before other consonants replaced.
  EXPECT_EQ(near("сдесь"), "здесь|свесь|смесь");
  EXPECT_EQ(near("зделать"), "сделать|заделать|вделать");
  EXPECT_EQ(near("будующий"), "будущий|бушующий");
  EXPECT_EQ(near("wrld"), "world|weld|wild");
  EXPECT_EQ(near(std::string(29, 'a')), std::string(30, 'a'));
  EXPECT_EQ(near(std::string(31, 'a')), "");  // too long to be one slip from a word
}

// A list in UTF-8 keeps its Russian words even beside one with letters Windows-1251 lacks; a
// list that is no UTF-8 is read as Windows-1251.
TEST(UserWordsTest, ReadsEachLineOfAUtf8OrWindows1251List) {
  const auto folded = [](std::initializer_list<std::string_view> words) {
    std::vector<std::string> result;
    for (const std::string_view word : words)
      result.push_back(FoldCase(Utf8TextToWin1251(word)));
    return result;
  };
  EXPECT_EQ(ParseUserWords("\xEF\xBB\xBF# names\r\nЩас\r\nGérard\r\n\r\n  Хогвартс \r\nё-моё"),
            folded({"щас", "хогвартс", "е-мое"}));
  EXPECT_EQ(ParseUserWords(Utf8TextToWin1251("щас\nХогвартс\n")), folded({"щас", "хогвартс"}));
}

}  // namespace
}  // namespace kestro
