#include "text/byte_search.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Every place of the byte within a line, and for the pair search, which runs 16 bytes a
// step, every place relative to the steps and a pair that straddles two steps.
TEST(ByteSearchTest, FindByteAtEveryPlace) {
  for (std::size_t size = 0; size <= 80; ++size) {
    const std::string text(size, 'a');
    EXPECT_EQ(FindByte(text.data(), text.data() + size, '\r'), nullptr) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string marked = text;
      marked[at] = '\r';
      if (at + 3 < size) marked[at + 3] = '\r';  // a later one must not win
      EXPECT_EQ(FindByte(marked.data(), marked.data() + size, '\r'), marked.data() + at) << at;
    }
  }
}

// The C library's search and the plain scan that stands for it where there is none.
TEST(ByteSearchTest, FindLastByteAndItsPlainFormAgreeAtEveryPlace) {
  for (std::size_t size = 0; size <= 80; ++size) {
    std::string text(size, 'a');
    for (std::size_t at = 0; at <= size; ++at) {
      std::string marked = text;
      if (at < size) marked[at] = '\n';
      if (at >= 3) marked[at - 3] = '\n';  // an earlier one must not win
      const void* expected = at < size ? marked.data() + at
                             : at >= 3 ? marked.data() + at - 3
                                       : nullptr;
      EXPECT_EQ(FindLastByte(marked.data(), '\n', size), expected) << size << " " << at;
      EXPECT_EQ(FindLastBytePlain(marked.data(), '\n', size), expected) << size << " " << at;
    }
  }
}

TEST(ByteSearchTest, FindPairAtEveryPlace) {
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string text(size, ' ');
    std::string spaced = text;
    for (std::size_t i = 0; i < size; i += 2)
      spaced[i] = 'a';  // no two spaces in a row
    EXPECT_EQ(FindPair(spaced, ' ', ' '), kNone) << size;
    for (std::size_t at = 0; at + 1 < size; ++at) {
      std::string marked = spaced;
      marked[at] = 'x';
      marked[at + 1] = 'y';
      EXPECT_EQ(FindPair(marked, 'x', 'y'), at) << size << " " << at;
    }
  }
  EXPECT_EQ(FindPair(std::string(17, 'x') + "y", 'x', 'y'), 16u);  // the pair across steps
}

// Counted 16 bytes a step in byte lanes that are summed every 4080 bytes.
TEST(ByteSearchTest, CountByteAcrossEveryStep) {
  for (const std::size_t size : {0u, 15u, 16u, 17u, 4080u, 4081u, 10007u}) {
    std::string text(size, 'a');
    std::size_t expected = 0;
    for (std::size_t i = 0; i < size; i += 7) {
      text[i] = '\r';
      ++expected;
    }
    EXPECT_EQ(CountByte(text, '\r'), expected) << size;
    EXPECT_EQ(CountByte(text, 'a'), size - expected) << size;
  }
}

TEST(ByteSearchTest, FindCrWithoutLf) {
  struct Case {
    std::string text;
    std::size_t from;
    std::size_t expected;
  };
  const std::string a15(15, 'a');
  const Case cases[] = {
      {"", 0, kNone},
      {"ab\r\ncd\r\n", 0, kNone},
      {"ab\r\ncd\rx", 0, 6},
      {"ab\r", 0, 2},  // a CR at the very end
      {"\r\r\n", 0, 0},
      {"\r\r\n", 1, kNone},
      {a15 + "\r\n" + a15 + "\r\n" + a15, 0, kNone},  // CR LF across the steps
      {a15 + "\r" + a15 + "x", 0, 15},                // the LF place is in the next step
      {a15 + "a\r" + a15 + "\r\n", 0, 16},
      {std::string(40, 'a') + "\r", 3, 40},
      {"\n\n\n" + std::string(30, '\n'), 0, kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindCrWithoutLf(c.text, c.from), c.expected) << c.text.size() << " from " << c.from;
  }
}

}  // namespace
}  // namespace kestro
