#include "text/tags.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

const std::string kText = "\xF2\xE5\xEA\xF1\xF2";  // текст

TEST(TrimInsideTagsTest, TrimsAroundAndJustInsideEndTags) {
  struct Case {
    std::string s;
    std::string expected;
  } cases[] = {
      {"  <i> " + kText + " </i>  ", "<i>" + kText + "</i>"},
      {"<i> " + kText, "<i>" + kText},
      {kText + " </b>", kText + "</b>"},
      {"<i> </i>", "<i></i>"},
      {"<i>", "<i>"},
      {"<u> x </u>", "<u> x </u>"},            // other tags are text
      {" {y:i} x ", "{y:i} x"},                // brace tags are not known here
      {"<I> x </i>", "<I>x</i>"},              // mixed case pairs
      {"<b>x</b> y </i>", "<b>x</b> y </i>"},  // a ">" before the end: no trailing tag
      {"", ""},
      {"   ", ""},
      {"<B>  x", "<B>x"},
      {"x  </B>", "x</B>"},
      {"<i><b> x </b></i>", "<i><b> x </b></i>"},
      {"< i> x", "< i> x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimInsideTags(c.s, ' '), c.expected) << c.s;
    std::string inPlace = c.s;
    TrimInsideTagsInPlace(inPlace, ' ');
    EXPECT_EQ(inPlace, c.expected) << c.s;
  }
}

// A tag is only taken from bytes the text holds: half a tag is never completed.
TEST(TrimInsideTagsTest, NeverCompletesHalfATag) {
  for (const std::string s : {"<i", "i>", "/i>", "<b", "b>", "/b>", " <i ", " i> ", "x i>"}) {
    const std::string result = TrimInsideTags(s, ' ');
    EXPECT_LE(result.size(), s.size()) << s;
    EXPECT_EQ(result.find("<i>"), std::string::npos) << s;
    EXPECT_EQ(result.find("</i>"), std::string::npos) << s;
    EXPECT_EQ(result.find("<b>"), std::string::npos) << s;
  }
  EXPECT_EQ(TrimInsideTags("i>", ' '), "i>");
  EXPECT_EQ(TrimInsideTags(" <i ", ' '), "<i");
}

// Trimming only ever drops bytes equal to `c`: what is left, with those bytes removed,
// equals the input with them removed.
TEST(TrimInsideTagsTest, DropsOnlyTheTrimmedByte) {
  const std::string pieces[] = {"<i>", "</i>", "<B>", "</b>", " ", "  ", "x", "<", ">", "i", "/"};
  std::string s;
  for (int seed = 0; seed < 20000; ++seed) {
    s.clear();
    for (int n = seed, k = 0; k < 6; ++k, n /= 11)
      s += pieces[n % 11];
    const std::string result = TrimInsideTags(s, ' ');
    std::string strippedIn, strippedOut;
    for (char c : s)
      if (c != ' ') strippedIn += c;
    for (char c : result)
      if (c != ' ') strippedOut += c;
    ASSERT_EQ(strippedOut, strippedIn) << "'" << s << "' -> '" << result << "'";
    ASSERT_LE(result.size(), s.size()) << s;
  }
}

}  // namespace
}  // namespace kestro
