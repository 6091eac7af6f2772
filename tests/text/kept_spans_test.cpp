#include "text/kept_spans.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/cp1251.hpp"

namespace kestro {
namespace {

using test_support::Cp1251;

// The spans' texts joined by "|".
std::string Shown(std::string_view line, const std::vector<ByteSpan>& spans) {
  std::string shown;
  for (const ByteSpan& span : spans) {
    if (!shown.empty()) shown += '|';
    shown += line.substr(span.begin, span.end - span.begin);
  }
  return shown;
}

TEST(KeptSpansTest, FindsTagsBlocksAddressesAndLinks) {
  struct Case {
    const char* line;  // UTF-8
    const char* kept;  // the spans joined by "|"
  } const cases[] = {
      {"Привет, мир! Как дела?", ""},
      {"<i>Да,</i> <b>нет</b>", "<i>|</i>|<b>|</b>"},
      {"Ну</i><b>да", "</i>|<b>"},  // touching spans stay apart
      {"<font color=\"#ff0000\">Стой!</font>", "<font color=\"#ff0000\">|</font>"},
      {"<c.yellow>Да</c> <v Анна>Нет", "<c.yellow>|</c>|<v Анна>"},
      {"<00:02.500>Раз, два", "<00:02.500>"},
      // Angle quotes, not tags: no letter or digit after "<", or no ">" before the next "<".
      {"<Привет, мир> — написал он", ""},
      {"< i>, <>, </ b>, <i, 3 < 5 и 7 > 2", ""},
      {"a <b <i>c</i>", "<i>|</i>"},
      {"{\\fad(320,689)}Тише!{\\i1}", "{\\fad(320,689)}|{\\i1}"},
      {"{без конца, {\\an8}", "{без конца, {\\an8}"},  // a block runs to the next "}"
      {"{\\b1<i>}text>", "{\\b1<i>}"},                 // the first to open wins
      // Line breaks end tags and blocks.
      {"<i\n>, {a\nb}, {\\an8\n{\\i1}", "{\\i1}"},
      // An address is its own bytes: what is glued after it is not.
      {"Пишите на name[at]gmail.com!", "name[at]gmail.com"},
      {"IVAN[AT]MAIL.RU, ivan.petrov@mail.ru,ответим", "IVAN[AT]MAIL.RU|ivan.petrov@mail.ru"},
      {"почта:ivan@mail.ru.", "ivan@mail.ru"},
      {"[a] [at [ат] @", "@"},
      {"Ищите на https://ya.ru/search?text=a,b и ftp://files.ru/a,b",
       "https://ya.ru/search?text=a,b|ftp://files.ru/a,b"},
      {"Сайт WWW.Kino.ru/top?a=1,2 и www.ru", "WWW.Kino.ru/top?a=1,2|www.ru"},
      // A link starts at its scheme or "www.", wherever it stands in the word, and ends
      // before the marks that close it.
      {"wwwpage, Ответ:www.ru, (www.ru/a,b), http:/a", "www.ru|www.ru/a,b"},
      {"Сайт:https://kino.ru/?a=1,2».", "https://kino.ru/?a=1,2"},
      {"<i>https://ya.ru</i> и всё", "<i>|https://ya.ru</i>"},
      {"Да,<i>name@mail.ru</i>!", "<i>|name@mail.ru|</i>"},
      {"смотри\u00A0www.kino.ru\tили\tivan@mail.ru", "www.kino.ru|ivan@mail.ru"},
  };
  KeptSpans kept;
  for (const Case& c : cases) {
    const std::string line = Cp1251(c.line);
    EXPECT_EQ(Shown(line, kept.Find(line)), Cp1251(c.kept)) << c.line;
  }
}

// Openings that never close, and words that nearly hold an address, as long as a file: each
// byte is looked at a few times at most.
TEST(KeptSpansTest, LinearOnLinesAsLongAsAFile) {
  constexpr std::size_t kSize = 1 << 20;
  struct Case {
    std::string unit;
    std::size_t spans;
  } const cases[] = {
      {"{", 0}, {"<a", 0}, {"{<a", 0}, {"[a", 0}, {"ww", 0}, {":/", 0}, {"<a>", kSize / 3},
  };
  KeptSpans kept;
  for (const Case& c : cases) {
    std::string line;
    while (line.size() + c.unit.size() <= kSize)
      line += c.unit;
    EXPECT_EQ(kept.Find(line).size(), c.spans) << c.unit;
  }
  std::string word(kSize, 'a');
  word.back() = '@';
  ASSERT_EQ(kept.Find(word).size(), 1u);
  EXPECT_EQ(kept.spans().front(), (ByteSpan{0, kSize}));
}

TEST(SpanWalkerTest, AnswersAlongTheLine) {
  const std::vector<ByteSpan> spans = {{2, 5}, {5, 6}, {9, 12}};
  SpanWalker walker(spans);
  std::string holds;
  std::string pairs;
  for (std::size_t i = 0; i < 13; ++i) {
    pairs += walker.HoldsPair(i) ? 'p' : '.';
    holds += walker.Holds(i) ? 'h' : '.';
  }
  EXPECT_EQ(holds, "..hhhh...hhh.");
  EXPECT_EQ(pairs, "..pp.....pp..");  // no pair across touching spans nor out of the last
}

}  // namespace
}  // namespace kestro
