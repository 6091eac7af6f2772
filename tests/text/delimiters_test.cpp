#include "text/delimiters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

using namespace std::string_literals;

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

std::string WithoutSpaces(std::string_view s) {
  std::string result;
  for (const char c : s) {
    if (c != ' ') result.push_back(c);
  }
  return result;
}

// The routines only ever insert or drop spaces (deleting, also a final NUL), whatever the
// bytes and the sets.
TEST(DelimiterRoutinesTest, OnlySpacesChangeOnAnyInput) {
  const std::string alphabet = " ,.!1a\0\n\r\xFFw:/tp"s;
  const std::string sets[] = {"", kDefault, " ", ".", "\0\r\n"s, ",!. "};
  std::uint32_t state = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    const int length = static_cast<int>(state % 24);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      s.push_back(alphabet[(state >> 16) % alphabet.size()]);
    }
    if (round % 100 == 0) s = "www " + s;
    for (const std::string& delimiters : sets) {
      for (const std::string& exclusions : sets) {
        for (const DelimiterExcludeMode mode :
             {DelimiterExcludeMode::kNoExclude, DelimiterExcludeMode::kExclude,
              DelimiterExcludeMode::kExcludeSpaceBeforeLast}) {
          ASSERT_EQ(
              WithoutSpaces(AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode)),
              WithoutSpaces(s));
        }
      }
      ASSERT_EQ(WithoutSpaces(AddSpaceAfterDelimiters(s, delimiters)), WithoutSpaces(s));
      const std::string kept = !s.empty() && s.back() == '\0' ? s.substr(0, s.size() - 1) : s;
      ASSERT_EQ(WithoutSpaces(DeleteSpaceBeforeDelimiters(s, delimiters)), WithoutSpaces(kept));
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
