#include "text/dashes.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/cp1251.hpp"

namespace kestro {
namespace {

using test_support::Cp1251;

TEST(TypesetDashesTest, WordDashesBecomeEmDashesDialogueDashesStay) {
  struct Case {
    std::string_view before, after;
  } const cases[] = {
      {"Месяц – это большой срок.", "Месяц — это большой срок."},
      {"Москва - столица России.", "Москва — столица России."},
      {"Он - мой брат - и мой друг.", "Он — мой брат — и мой друг."},
      {"Москва  -  столица", "Москва  —  столица"},
      {"Кто-то - это не я.", "Кто-то — это не я."},
      // Dialogue: a dash that starts the line, after tags too, or follows a sentence's end.
      {"- Ты где? - Дома.", "- Ты где? - Дома."},
      {"– Ты где? – Дома.", "– Ты где? – Дома."},
      {"<i> - Куда ты - домой?</i>", "<i> - Куда ты — домой?</i>"},
      {"{y:i} - Где ключи - в сумке?", "{y:i} - Где ключи — в сумке?"},
      {"Ты где? <i> - Дома.</i>", "Ты где? <i> - Дома.</i>"},
      {"Ты пришёл?</i> - Да.", "Ты пришёл?</i> - Да."},
      {"Постой… - Что?", "Постой… - Что?"},
      // Dashes joined to a word stay; one at the end of the line stands between its word and
      // the next line's.
      {"Война 1941–1945 годов.", "Война 1941–1945 годов."},
      {"Поезд Москва–Петербург ушёл.", "Поезд Москва–Петербург ушёл."},
      {"Я хотел сказать -", "Я хотел сказать —"},
      {"Я хотел сказать –", "Я хотел сказать —"},
      {"Ты где? -", "Ты где? -"},
      {"Ты где? <i>- Дома.</i>", "Ты где? <i>- Дома.</i>"},
      {"Москва — столица.", "Москва — столица."},
      {"-", "-"},
      {" - ", " - "},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string s = Cp1251(c.before);
    const std::string expected = Cp1251(c.after);
    EXPECT_EQ(TypesetDashes(s), expected != Cp1251(c.before)) << c.before;
    EXPECT_EQ(s, expected) << c.before;
  }
}

// Each dash looks only at the word before it: a line as long as a file takes no longer
// than its length.
TEST(TypesetDashesTest, LinearOnALineAsLongAsAFile) {
  const std::string unit = Cp1251("слово - ");
  std::string s;
  for (int i = 0; i < 100000; ++i)
    s += unit;
  const std::string expected = [&] {
    std::string e = s;
    for (char& c : e)
      c = c == '-' ? '\x97' : c;
    return e;
  }();
  EXPECT_TRUE(TypesetDashes(s));
  EXPECT_EQ(s, expected);
}

}  // namespace
}  // namespace kestro
