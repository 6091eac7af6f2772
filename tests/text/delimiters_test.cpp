#include "text/delimiters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cp1251.hpp"
#include "support/space_changes.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using test_support::Cp1251;

const std::string kDefault = ",!?)]";

TEST(AddSpaceAfterDelimitersTest, AddsWhereTextFollows) {
  struct Case {
    std::string s, delimiters, expected;
  } cases[] = {
      {"Yes,sir!", kDefault, "Yes, sir!"},
      {"Hi,a", kDefault, "Hi,a"},  // second to last: no space
      {"a,b,c", kDefault, "a, b,c"},
      {"a,,b", kDefault, "a,,b"},  // a delimiter before a delimiter
      {"a,.b", kDefault, "a,.b"},
      {"a, b", kDefault, "a, b"},
      {"a,\nb", kDefault, "a,\nb"},
      {"a,\rb", kDefault, "a,\rb"},
      {"pi 13,14", kDefault, "pi 13, 14"},
      {"", kDefault, ""},
      {",,,,", kDefault, ",,,,"},
      {"a,b", "", "a,b"},
      {"a bc", " ", "a  bc"},  // the space as a delimiter adds a second one
      {"a\0b!c"s, "\0"s, "a\0 b!c"s},
      {"x.y.z", ".", "x. y.z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddSpaceAfterDelimiters(c.s, c.delimiters), c.expected) << c.s;
  }
}

TEST(AddSpaceAfterDelimitersExcludingTest, ModesAndExclusions) {
  const std::string exclusions = " <,!?)]";
  struct Case {
    std::string s;
    int mode;  // as the settings number it
    std::string expected;
  } cases[] = {
      {"pi 13,14", 1, "pi 13,14"},  // a decimal number
      {"pi 13,14", 0, "pi 13, 14"},
      {"Hi,a", 0, "Hi,a"},
      {"Hi,a", 1, "Hi,a"},
      {"Hi,a", 2, "Hi, a"},  // mode 2: second to last gets a space
      {"Hi,", 2, "Hi,"},     // the last place never does
      {"see wwwpage,ok now,yes", 1, "see wwwpage,ok now, yes"},
      {"see wwwpage,ok now,yes", 2, "see wwwpage,ok now, yes"},
      {"see wwwpage,ok now,yes", 0, "see wwwpage, ok now, yes"},
      {"go http://a.b,c", 1, "go http://a.b,c"},         // no space after the address: unchanged
      {"x,HTTP://a,b cc,dd", 1, "x,HTTP://a,b cc, dd"},  // text before the address stays
      {"a,bc", 1, "a,bc"},                               // after a single first character
      {"I a,bc", 1, "I a,bc"},                           // after a one-letter word
      {"I.a,bc", 1, "I.a,bc"},
      {"Wait!..", 1, "Wait!.."},
      {"Wait!<i>", 1, "Wait!<i>"},   // "<" is an exclusion
      {"ok,go on", 7, "ok, go on"},  // unknown modes act as 0
      {"ab,cd", 0, "ab, cd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddSpaceAfterDelimitersExcluding(c.s, kDefault, exclusions,
                                               static_cast<DelimiterExcludeMode>(c.mode)),
              c.expected)
        << c.s << " mode " << c.mode;
  }
  // "." is always an exclusion, even when the set lacks it.
  constexpr auto kNoExclude = DelimiterExcludeMode::kNoExclude;
  EXPECT_EQ(AddSpaceAfterDelimitersExcluding("Wait!..", kDefault, "", kNoExclude), "Wait!..");
  EXPECT_EQ(AddSpaceAfterDelimitersExcluding("ok,go", kDefault, "", kNoExclude), "ok, go");
}

TEST(DeleteSpaceBeforeDelimitersTest, DropsSpacesBeforeDelimitersAndAFinalSpaceOrNul) {
  struct Case {
    std::string s, expected;
  } cases[] = {
      {"Hello , world", "Hello, world"},
      {"a  b", "a b"},
      {"a .", "a."},
      {" a", " a"},  // one space at the start stays
      {"   a", " a"},
      {"a   ", "a"},
      {"   ", ""},
      {"", ""},
      {"a \nb", "a\nb"},
      {"a ?", "a?"},
      {"OK\0"s, "OK"},  // a final NUL goes like a final space
      {"a ,\0"s, "a,"},
      {"a \0"s, "a "},  // only the last byte: the space before the NUL stays
      {"a\0 "s, "a\0"s},
      {"a\0\0"s, "a\0"s},
      {"\0"s, ""},
      {"\0a\0b"s, "\0a\0b"s},  // NULs elsewhere stay
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeleteSpaceBeforeDelimiters(c.s, kDefault), c.expected) << c.s;
}

constexpr DelimiterExcludeMode kModes[] = {DelimiterExcludeMode::kNoExclude,
                                           DelimiterExcludeMode::kExclude,
                                           DelimiterExcludeMode::kExcludeSpaceBeforeLast};

// Lines that Russian typography keeps from getting spaces, and what they get without it.
TEST(DelimiterTypographyTest, AddsNoSpaceAtQuotesBracketsMarkupAndAddresses) {
  struct Case {
    const char* line;
    std::string delimiters;
    const char* today;    // without typography
    const char* typeset;  // with it, in every mode
  } const cases[] = {
      {"«Бубум!» — и тишина.", kDefault, "«Бубум! » — и тишина.", "«Бубум!» — и тишина."},
      {"Он спросил: \"Чьи это машины?\". Никто не ответил.", kDefault,
       "Он спросил: \"Чьи это машины? \". Никто не ответил.",
       "Он спросил: \"Чьи это машины?\". Никто не ответил."},
      {"Ответ был «нет»,а не «да».", ",!?«»", "Ответ был « нет», а не « да».",
       "Ответ был «нет», а не «да»."},
      {"(Неужели?)[шёпотом!]Да,конечно.", ",!?", "(Неужели? )[шёпотом! ]Да, конечно.",
       "(Неужели?)[шёпотом!]Да, конечно."},
      {"<font face=\"Arial,Verdana\">Стой!Кто там</font>", kDefault,
       "<font face=\"Arial, Verdana\">Стой! Кто там</font>",
       "<font face=\"Arial,Verdana\">Стой! Кто там</font>"},
      {"{\\fad(320,689)}Тише!Он спит.", kDefault, "{\\fad(320, 689) }Тише! Он спит.",
       "{\\fad(320,689)}Тише! Он спит."},
      {"Пишите на name[at]gmail.com!", kDefault, "Пишите на name[at] gmail.com!",
       "Пишите на name[at]gmail.com!"},
      {"Ищите на https://ya.ru/search?text=кино,сериалы и всё.", kDefault,
       "Ищите на https://ya.ru/search? text=кино, сериалы и всё.",
       "Ищите на https://ya.ru/search?text=кино,сериалы и всё."},
      {"Сайт WWW.Kino.ru/top?genre=drama,comedy внизу.", kDefault,
       "Сайт WWW.Kino.ru/top? genre=drama, comedy внизу.",
       "Сайт WWW.Kino.ru/top?genre=drama,comedy внизу."},
      // A delimiter before a tag or block still gets its space; angle quotes are text.
      {"Да,<i>нет</i>,конечно.", kDefault, "Да, <i>нет</i>, конечно.", "Да, <i>нет</i>, конечно."},
      {"Что?{\\i1}Ничего.", kDefault, "Что? {\\i1}Ничего.", "Что? {\\i1}Ничего."},
      // „лапки“ close with “; a straight quote before a letter opens a quotation.
      {"Он крикнул „Стой!“ и убежал.", kDefault, "Он крикнул „Стой! “ и убежал.",
       "Он крикнул „Стой!“ и убежал."},
      {"Да,\"Зенит\" опять выиграл!", kDefault, "Да, \"Зенит\" опять выиграл!",
       "Да, \"Зенит\" опять выиграл!"},
      // A closing tag stays with the words before it.
      {"<i>Куда он идёт?</i>Не знаю.", kDefault, "<i>Куда он идёт? </i>Не знаю.",
       "<i>Куда он идёт?</i>Не знаю."},
      {"<Привет,мир> — написал он.", kDefault, "<Привет, мир> — написал он.",
       "<Привет, мир> — написал он."},
  };
  KeptSpans typography;
  for (const Case& c : cases) {
    const std::string line = Cp1251(c.line);
    const std::string typeset = Cp1251(c.typeset);
    EXPECT_EQ(AddSpaceAfterDelimiters(line, c.delimiters), Cp1251(c.today)) << c.line;
    EXPECT_EQ(AddSpaceAfterDelimiters(line, c.delimiters, &typography), typeset) << c.line;
    for (const DelimiterExcludeMode mode : kModes) {
      EXPECT_EQ(
          AddSpaceAfterDelimitersExcluding(line, c.delimiters, c.delimiters, mode, &typography),
          typeset)
          << c.line << " mode " << static_cast<int>(mode);
    }
  }
}

// The exclude modes leave alone the line up to the first space after "www" or "tp://";
// with typography they keep the address or link itself, wherever it stands, and nothing
// more.
TEST(DelimiterTypographyTest, ExcludeModesKeepTheLinkItselfInstead) {
  struct Case {
    const char* line;
    const char* today;         // mode 0
    const char* todayExclude;  // modes 1 and 2
    const char* typeset;       // every mode
  } const cases[] = {
      {"Да,смотри http://kino.ru/a,b сегодня,завтра",
       "Да, смотри http://kino.ru/a, b сегодня, завтра",
       "Да,смотри http://kino.ru/a,b сегодня, завтра",
       "Да, смотри http://kino.ru/a,b сегодня, завтра"},
      {"Да,смотри www.kino.ru/a,bc", "Да, смотри www.kino.ru/a, bc", "Да,смотри www.kino.ru/a,bc",
       "Да, смотри www.kino.ru/a,bc"},
      // "https://" holds no "tp://".
      {"Да,смотри https://kino.ru/a,bc", "Да, смотри https://kino.ru/a, bc",
       "Да, смотри https://kino.ru/a, bc", "Да, смотри https://kino.ru/a,bc"},
      {"Нет,это wwwpage,а не сайт", "Нет, это wwwpage, а не сайт", "Нет,это wwwpage,а не сайт",
       "Нет, это wwwpage, а не сайт"},
  };
  KeptSpans typography;
  for (const Case& c : cases) {
    const std::string line = Cp1251(c.line);
    for (const DelimiterExcludeMode mode : kModes) {
      const char* today = mode == DelimiterExcludeMode::kNoExclude ? c.today : c.todayExclude;
      EXPECT_EQ(AddSpaceAfterDelimitersExcluding(line, kDefault, kDefault, mode), Cp1251(today))
          << c.line << " mode " << static_cast<int>(mode);
      EXPECT_EQ(AddSpaceAfterDelimitersExcluding(line, kDefault, kDefault, mode, &typography),
                Cp1251(c.typeset))
          << c.line << " mode " << static_cast<int>(mode);
    }
  }
}

TEST(DelimiterTypographyTest, DropsNoSpaceInsideMarkup) {
  struct Case {
    const char* line;
    const char* today;
    const char* typeset;
  } const cases[] = {
      {"{\\pos(10 ,20)}Ну ,да", "{\\pos(10,20)}Ну,да", "{\\pos(10 ,20)}Ну,да"},
      {"<font  color=\"red\">Стой !</font>", "<font color=\"red\">Стой!</font>",
       "<font  color=\"red\">Стой!</font>"},
      {"<Ну ,да> — ответил он .", "<Ну,да> — ответил он.", "<Ну,да> — ответил он."},
      {"«Да !» ", "«Да!»", "«Да!»"},
  };
  KeptSpans typography;
  for (const Case& c : cases) {
    const std::string line = Cp1251(c.line);
    EXPECT_EQ(DeleteSpaceBeforeDelimiters(line, kDefault), Cp1251(c.today)) << c.line;
    EXPECT_EQ(DeleteSpaceBeforeDelimiters(line, kDefault, &typography), Cp1251(c.typeset))
        << c.line;
  }
}

std::string WithoutSpaces(std::string_view s) {
  std::string result;
  for (const char c : s) {
    if (c != ' ') result.push_back(c);
  }
  return result;
}

// Whether `changed` is `s` with spaces put in or taken out only where no kept span of `s`
// holds the bytes on both sides of an inserted space, nor a dropped one.
bool SpacedOutsideKeptSpans(std::string_view s, std::string_view changed) {
  KeptSpans kept;
  std::vector<bool> held(s.size() + 1, false);
  std::vector<bool> joined(s.size() + 1, false);  // the byte and the one before it
  for (const ByteSpan& span : kept.Find(s)) {
    for (std::size_t i = span.begin; i < span.end; ++i) {
      held[i] = true;
      joined[i] = i > span.begin;
    }
  }
  return test_support::OnlySpacesChanged(
      s, changed, [&](std::size_t i) { return !joined[i]; },
      [&](std::size_t i) { return !held[i]; });
}

// The routines only ever insert or drop spaces (deleting, also a final NUL), whatever the
// bytes and the sets; with typography, never inside a kept span.
TEST(DelimiterRoutinesTest, OnlySpacesChangeOnAnyInput) {
  const std::string alphabet = " ,.!1a\0\n\r\xFFw:/tp<>{}@[]\xAB\xBB"s;
  const std::string sets[] = {"", kDefault, " ", ".", "\0\r\n"s, ",!. "};
  std::uint32_t state = 12345;
  KeptSpans typography;
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    const int length = static_cast<int>(state % 24);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      s.push_back(alphabet[(state >> 16) % alphabet.size()]);
    }
    if (round % 100 == 0) s = "www " + s;
    const std::string kept = !s.empty() && s.back() == '\0' ? s.substr(0, s.size() - 1) : s;
    for (const std::string& delimiters : sets) {
      for (const std::string& exclusions : sets) {
        for (const DelimiterExcludeMode mode : kModes) {
          ASSERT_EQ(
              WithoutSpaces(AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode)),
              WithoutSpaces(s));
          ASSERT_TRUE(SpacedOutsideKeptSpans(
              s, AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode, &typography)))
              << s;
        }
      }
      ASSERT_EQ(WithoutSpaces(AddSpaceAfterDelimiters(s, delimiters)), WithoutSpaces(s));
      ASSERT_TRUE(SpacedOutsideKeptSpans(s, AddSpaceAfterDelimiters(s, delimiters, &typography)))
          << s;
      ASSERT_EQ(WithoutSpaces(DeleteSpaceBeforeDelimiters(s, delimiters)), WithoutSpaces(kept));
      ASSERT_TRUE(
          SpacedOutsideKeptSpans(kept, DeleteSpaceBeforeDelimiters(s, delimiters, &typography)))
          << s;
    }
    state = state * 1103515245u + 12345u;
  }
  // A huge run of delimiters: linear, and still only spaces change. The exclude rules do not
  // count a following delimiter as a reason to leave the space out.
  const std::string run(1 << 20, ',');
  EXPECT_TRUE(AddSpaceAfterDelimiters(run, kDefault) == run);
  const std::string spaced =
      AddSpaceAfterDelimitersExcluding(run, kDefault, "", DelimiterExcludeMode::kNoExclude);
  EXPECT_EQ(spaced.size(), 2 * run.size() - 2);
  EXPECT_TRUE(WithoutSpaces(spaced) == run);
  EXPECT_TRUE(DeleteSpaceBeforeDelimiters(spaced, kDefault) == run);
}

}  // namespace
}  // namespace kestro
