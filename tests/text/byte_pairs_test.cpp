#include "text/byte_pairs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

TEST(BytePairSetTest, LinesAreSeenBetweenTheirLineStartAndEnd) {
  BytePairSet pairs;
  pairs.Add(' ', ' ');
  pairs.Add(BytePairSet::kLineStart, '<');
  pairs.Add('>', BytePairSet::kLineEnd);
  EXPECT_FALSE(pairs.AnyIn(""));
  EXPECT_FALSE(pairs.AnyIn("a b <c> d"));
  EXPECT_TRUE(pairs.AnyIn("a  b"));
  EXPECT_TRUE(pairs.AnyIn("<i>a"));
  EXPECT_TRUE(pairs.AnyIn("a</i>"));
  EXPECT_TRUE(pairs.AnyIn(">"));
  pairs.AddFirst('\x96');
  EXPECT_TRUE(pairs.AnyIn("a\x96"));  // the last byte pairs with the line end
}

// The set is searched in stretches of 64 pairs; a hit must be placed right wherever it falls,
// also in the last, shorter stretch, and only a pair of the set is a hit.
TEST(BytePairFinderTest, FindsTheFirstPairWhereverItFalls) {
  for (const bool manyLeads : {false, true}) {
    BytePairSet pairs;
    pairs.Add('x', 'y');
    pairs.Add(' ', '.');
    pairs.AddLoneCarriageReturns();
    if (manyLeads) {
      for (char c = 'A'; c <= 'T'; ++c)
        pairs.Add(c, '#');  // many bytes that start a pair
    }
    const BytePairFinder finder(pairs);
    for (std::size_t at = 0; at < 200; ++at) {
      std::string text(201, 'a');
      for (std::size_t i = 0; i < text.size(); i += 3)
        text[i] = 'x';  // x alone is no pair
      text[at] = 'x';
      text[at + 1] = 'y';
      EXPECT_EQ(finder.FindIn(text), at) << manyLeads;
      text[at] = ' ';
      text[at + 1] = '.';
      EXPECT_EQ(finder.FindIn(text), at) << manyLeads;
    }
    EXPECT_EQ(finder.FindIn(std::string(300, 'a') + "x"),
              kNone);  // the last byte pairs with nothing
    EXPECT_EQ(finder.FindIn("ab\r\ncd\rx"), 6u);
    EXPECT_EQ(finder.FindIn("ab\r\ncd\r"), kNone);
    EXPECT_EQ(finder.FindIn(std::string(40, ' ') + "a ."), 41u);
  }
  // Bytes that pair with all but a few bytes: before those few they start no pair, before
  // any other they do.
  BytePairSet delimiters;
  for (const char lead : {'!', '?'}) {
    for (int b = 0; b < 256; ++b) {
      if (b < 'a' || b > 'e') delimiters.Add(lead, static_cast<char>(b));
    }
  }
  const BytePairFinder alike(delimiters);
  for (std::size_t at = 0; at < 100; ++at) {
    std::string text(101, 'b');
    for (std::size_t i = 0; i + 1 < at; i += 4)
      text[i] = '!';  // "!b" is no pair
    text[at] = '?';
    text[at + 1] = 'z';
    EXPECT_EQ(alike.FindIn(text), at);
  }
  BytePairSet starts;
  starts.Add(BytePairSet::kLineStart, ' ');
  const BytePairFinder finder(starts);
  EXPECT_EQ(finder.FindIn(" a"), 0u);
  EXPECT_EQ(finder.FindIn("a\r\n b"), 2u);  // the pair is the LF and the line's first byte
}

}  // namespace
}  // namespace kestro
