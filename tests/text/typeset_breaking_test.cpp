#include "text/typeset_breaking.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/cp1251.hpp"
#include "text/russian_typography.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Which breaks the rules forbid and which fall after punctuation, word pair by word pair.
TEST(RussianTypographyTest, BreaksBetweenWords) {
  struct Case {
    const char* previous;
    const char* before;
    const char* after;
    bool forbidden;
    bool afterPunctuation;
  };
  const Case cases[] = {
      {"", "пошли", "в", false, false},  // a one-letter word may start a line
      {"пошли", "в", "лес", true, false},
      {"", "И", "тогда", true, false},  // in either case
      {"", "«Я", "знаю»", true, false},
      {"", "<i>с", "тобой</i>", true, false},
      {"", "не", "знаю", true, false},
      {"", "для", "тебя", true, false},
      {"", "из-за", "дождя", true, false},
      {"", "сказал", "бы", true, false},
      {"", "знаешь", "ли,", true, false},
      {"", "ты", "же", true, false},
      {"", "100", "000", true, false},
      {"", "около", "100", false, false},
      {"", "1", "000,50", true, false},
      {"", "5", "км", true, false},
      {"", "10", "%", true, false},
      {"", "1998", "г.", true, false},
      {"", "№", "5", true, false},
      {"", "А.", "С.", true, false},
      {"", "С.", "Пушкин", true, false},
      {"", "А.С.", "Пушкин", true, false},
      {"", "г-н", "Петров", true, false},
      {"", "г.", "Петров", true, false},
      {"1998", "г.", "Потом", false, true},   // a year's "г." may end the sentence
      {"", "надо", "поехать", false, false},  // "надо" is "need", not "над"
      {"", "т.", "е.", true, false},
      {"", "т.", "д.", true, false},
      {"", "последняя", "-", true, false},           // a dash does not start a continuation
      {"", "минуты,", "\xE2\x80\x94", true, false},  // nor after a comma
      {"", "где?", "-", false, true},                // a dash that opens a turn does
      {"где?", "-", "Дома.", true, false},           // and keeps its first word
      {"", "-", "Дома.", true, false},
      {"Москва", "-", "столица", false, false},  // the dash stays at the line's end
      {"", "фунтов,", "и", false, true},
      {"", "знаю.", "Нет,", false, true},
      {"", "ну\xE2\x80\xA6", "ладно", false, true},
      {"", "«Бубум!»", "сказал", false, true},
      {"", "домой", "потом", false, false},
      {"", "в,", "общем", false, true},  // punctuation ends the short word's hold
  };
  for (const Case& c : cases) {
    const typography::BreakTraits traits =
        typography::BreakBetween(Cp1251(c.previous), Cp1251(c.before), Cp1251(c.after));
    EXPECT_EQ(traits.forbidden, c.forbidden) << c.before << " | " << c.after;
    EXPECT_EQ(traits.afterPunctuation, c.afterPunctuation) << c.before << " | " << c.after;
  }
}

TEST(RussianTypographyTest, SentenceEnds) {
  for (const char* word : {"конец.", "да?!", "ну\xE2\x80\xA6</i>", "«Нет!»", "(так.)"}) {
    EXPECT_TRUE(typography::EndsSentence(Cp1251(word))) << word;
  }
  for (const char* word : {"конец,", "да", "-", "", "«Нет»"}) {
    EXPECT_FALSE(typography::EndsSentence(Cp1251(word))) << word;
  }
}

std::vector<std::string> Cut(TypesetCutOptions options, std::string_view utf8) {
  const std::string line = Cp1251(utf8);
  TypesetCutter cutter(options);
  LineList lines;
  cutter.Cut(line, lines);
  return {lines.begin(), lines.end()};
}

TypesetCutOptions Filled(int width) {
  return {.width = width};
}

TypesetCutOptions Balanced(int width) {
  return {.width = width, .balanced = true};
}

TEST(TypesetCutTest, FollowsTheRulesOfRussianLineBreaks) {
  struct Case {
    TypesetCutOptions options;
    const char* line;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      // After punctuation rather than filling the first line up.
      {Filled(42),
       "Мне нужно-то всего около 100 000 фунтов, и я уеду отсюда навсегда.",
       {"Мне нужно-то всего около 100 000 фунтов,", "и я уеду отсюда навсегда."}},
      {Filled(42),
       "Они идут каждые четыре минуты, а последняя - 55 секунд после полуночи.",
       {"Они идут каждые четыре минуты,", "а последняя - 55 секунд после полуночи."}},
      // A turn of dialogue starts its own line.
      {Filled(42),
       "- Ты где был всю ночь? - Я был у друга, мы смотрели кино.",
       {"- Ты где был всю ночь?", "- Я был у друга, мы смотрели кино."}},
      // Neither the number group nor the initials are parted; "в" goes down.
      {Filled(24),
       "Это стоило нам около 100 000 рублей в прошлом году.",
       {"Это стоило нам около", "100 000 рублей в прошлом", "году."}},
      {Filled(25),
       "Эти стихи написал А. С. Пушкин в Болдине.",
       {"Эти стихи написал", "А. С. Пушкин в Болдине."}},
      // Without punctuation the filled cut fills, moving a short word down.
      {Filled(30),
       "Мы долго шли вдоль реки и смотрели на воду под мостом",
       {"Мы долго шли вдоль реки", "и смотрели на воду под мостом"}},
      // The balanced cut takes the most even break after punctuation...
      {Balanced(42),
       "Мы шли вдоль реки и смотрели на воду, а потом пошли в лес за грибами.",
       {"Мы шли вдоль реки и смотрели на воду,", "а потом пошли в лес за грибами."}},
      // ...and at the end of a sentence it lets the shorter line keep only 2/5...
      {Balanced(42),
       "Я просил тебя не лезть в это дело. Ты меня не услышал.",
       {"Я просил тебя не лезть в это дело.", "Ты меня не услышал."}},
      // ...but after a comma not one that leaves a line shorter than 3/5 of the other.
      {Balanced(42),
       "Я думаю, что нам всем пора идти домой, потому что уже поздно.",
       {"Я думаю, что нам всем пора идти", "домой, потому что уже поздно."}},
      {Balanced(40),
       "Никто из нас не знал, куда ведёт эта старая дорога через лес",
       {"Никто из нас не знал, куда ведёт", "эта старая дорога через лес"}},
      // A particle stays with the word before it.
      {Filled(26),
       "Я бы никогда не поверил бы в такое чудо",
       {"Я бы никогда не поверил бы", "в такое чудо"}},
      // A word longer than the width stands alone; the rest is still cut by the rules.
      {Filled(10), "и суперкалифраджилистик в доме", {"и", "суперкалифраджилистик", "в доме"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const char* line : c.lines)
      expected.push_back(Cp1251(line));
    EXPECT_EQ(Cut(c.options, c.line), expected) << c.line;
  }
}

TEST(TypesetCutTest, FillsFromTheStartOrFromTheEnd) {
  const char* line = "один два три четыре пять шесть семь восемь девять";
  EXPECT_EQ(Cut({.width = 20, .fromEnd = true}, line),
            Cp1251({"один два три", "четыре пять шесть", "семь восемь девять"}));
  EXPECT_EQ(Cut(Filled(20), line),
            Cp1251({"один два три четыре", "пять шесть семь", "восемь девять"}));
}

TEST(TypesetCutTest, SpacesAtTheEndsStayAndBlankLinesGiveNoLine) {
  EXPECT_EQ(Cut(Filled(12), "  первая строка и вторая  "),
            Cp1251({"  первая", "строка", "и вторая  "}));
  EXPECT_TRUE(Cut(Filled(5), "").empty());
  EXPECT_TRUE(Cut(Filled(5), "       ").empty());
}

// Whatever the words, the cut keeps them all in order, gives no more lines than the plain
// fill would, no line of several words is wider than the width, and the shortcuts (two
// lines; a line of one window looked at only where its lines can start) choose as the
// general cut does. A line as long as a
// file is cut window by window (of about a thousand words): it may take one line more at
// each seam.
TEST(TypesetCutTest, KeepsEveryWordWithinTheWidth) {
  const std::vector<std::string> vocabulary =
      Cp1251({"в",         "и",           "не",
              "бы",        "же",          "-",
              "—",         "100",         "000",
              "км",        "А.",          "С.",
              "т.",        "е.",          "Москва",
              "сказал,",   "домой.",      "ну?",
              "«Нет»",     "очень-очень", "суперкалифраджилистик",
              "<i>да</i>", "{\\an8}там",  "а",
              "после",     "полуночи…"});
  std::mt19937 random(16);
  for (int round = 0; round < 400; ++round) {
    const std::size_t words = round < 390 ? 1 + random() % 40 : 5000 + random() % 5000;
    // Now and then spaces at the ends, which the first and the last line take.
    std::string line(random() % 4 == 0 ? 1 + random() % 3 : 0, ' ');
    for (std::size_t i = 0; i < words; ++i) {
      if (i > 0) line.append(1 + random() % 3 == 3 ? "  " : " ");
      line.append(vocabulary[random() % vocabulary.size()]);
    }
    line.append(random() % 4 == 0 ? 1 + random() % 3 : 0, ' ');
    const int width = 1 + static_cast<int>(random() % 60);
    const bool analyse = round % 2 == 0;  // narrower lines: the plain fill is no measure
    for (const bool balanced : {false, true}) {
      for (const bool fromEnd : {false, true}) {
        TypesetCutter cutter(
            {.width = width, .balanced = balanced, .fromEnd = fromEnd, .analyseWide = analyse});
        LineList lines;
        cutter.Cut(line, lines);
        std::string joined;
        for (const std::string_view piece : lines) {
          ASSERT_FALSE(piece.empty());
          if (TrimCharView(piece, ' ').find(' ') != std::string_view::npos) {
            ASSERT_LE(piece.size(), static_cast<std::size_t>(width)) << piece;
          }
          joined.append(joined.empty() ? "" : " ").append(piece);
        }
        ASSERT_EQ(CollapseSpaces(joined), CollapseSpaces(line));
        LineList general;  // the same without the shortcut for two lines
        cutter.CutWithoutShortcut(line, general);
        ASSERT_EQ(LineList(lines), LineList(general)) << line;
        LineList plain;
        CutLine(width, LineBreakMode::kNoCorrection, false, line, plain);
        if (!analyse) {
          ASSERT_LE(lines.size(), plain.size() + words / 1000) << width;
        }
      }
    }
  }
}

// The cut finds the words of a line 64 bytes at a time: words that begin, end or are split
// at every place around the edges of those blocks, runs of spaces across them, and bytes
// near a space that are none (the hard space 0xA0, a space's byte with the top bit set; '!'
// after a space; 0x1F) give the cut the cut without that search gives.
TEST(TypesetCutTest, WordsAtTheEdgesOfEveryBlockOfBytes) {
  const std::string text =
      Cp1251("Он сказал: «Ну и что?» — и ушёл домой,  не оглядываясь… А я\u00A0остался ") +
      "\x1F! !\x20\x20\x20" + Cp1251("т. е. в 1998 г. Петров ушёл") + "\x80\xA0\x21 ";
  std::vector<std::string> lines;
  for (const std::size_t size : {1, 2, 8, 9, 62, 63, 64, 65, 66, 127, 128, 129, 191, 192, 193}) {
    for (std::size_t offset = 0; offset < text.size(); offset += 3) {
      std::string line;
      while (line.size() < size)
        line.append(text, line.empty() ? offset : 0);
      line.resize(size);
      lines.push_back(line);
      lines.push_back(std::string(64 - size % 64, ' ') + line);  // its words shifted
    }
  }
  for (const int width : {3, 12, 42, 70}) {
    for (const bool balanced : {false, true}) {
      TypesetCutter cutter({.width = width, .balanced = balanced});
      for (const std::string& line : lines) {
        LineList cut;
        LineList general;
        cutter.Cut(line, cut);
        cutter.CutWithoutShortcut(line, general);
        ASSERT_EQ(LineList(cut), LineList(general)) << width << " [" << line << "]";
      }
    }
  }
}

}  // namespace
}  // namespace kestro
