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

// FindIn looks at stretches of 64 pairs; a hit must be placed right wherever it falls.
TEST(BytePairSetTest, FindInPlacesTheFirstHit) {
  BytePairSet pairs;
  pairs.Add('x', 'y');
  pairs.AddLoneCarriageReturns();
  for (std::size_t at = 0; at < 200; ++at) {
    std::string text(201, 'a');
    text[at] = 'x';
    text[at + 1] = 'y';
    EXPECT_EQ(pairs.FindIn(text), at);
  }
  EXPECT_EQ(pairs.FindIn(std::string(300, 'a') + "x"), kNone);  // the last byte pairs with nothing
  EXPECT_EQ(pairs.FindIn("ab\r\ncd\rx"), 6u);
  EXPECT_EQ(pairs.FindIn("ab\r\ncd\r"), kNone);
  BytePairSet starts;
  starts.Add(BytePairSet::kLineStart, ' ');
  EXPECT_EQ(starts.FindIn(" a"), 0u);
  EXPECT_EQ(starts.FindIn("a\r\n b"), 2u);  // the pair is the LF and the line's first byte
}

}  // namespace
}  // namespace kestro
