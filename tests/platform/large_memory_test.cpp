#include "platform/large_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestro {
namespace {

// Growth moves the contents from the heap into a mapping of their own and on to bigger
// mappings; every byte must come along.
TEST(GrowableBytesTest, KeepsItsContentsThroughEveryGrowth) {
  GrowableBytes bytes;
  std::string expected;
  std::string piece;
  for (int i = 0; bytes.size() < (std::size_t{9} << 20); ++i) {
    piece.assign(static_cast<std::size_t>(1 + (i * 7919) % 70000), static_cast<char>('a' + i % 26));
    bytes.append(piece.data(), piece.size());
    expected += piece;
  }
  ASSERT_EQ(bytes.view(), expected);

  const std::size_t room = bytes.capacity();
  bytes.clear();
  bytes.append("xy", 2);
  EXPECT_EQ(bytes.view(), "xy");
  EXPECT_EQ(bytes.capacity(), room);
}

TEST(LargeMemoryTest, ServesSmallAndLargeBlocks) {
  for (const std::size_t count : {std::size_t{10}, std::size_t{3} << 20}) {
    std::pmr::vector<long> numbers(LargeMemory());
    for (std::size_t i = 0; i < count; ++i)
      numbers.push_back(static_cast<long>(i));
    EXPECT_EQ(numbers.back(), static_cast<long>(count - 1));
    EXPECT_EQ(numbers[count / 2], static_cast<long>(count / 2));
  }
}

// Found by fuzzing: small blocks came from the aligned operator new whatever their
// alignment and went back to a delete that did not match it. Every block must go back the
// way it came (the sanitizers tell when not).
TEST(LargeMemoryTest, BlocksOfEveryAlignmentGoBackAsTheyCame) {
  for (const std::size_t alignment : {1u, 8u, 16u, 64u, 4096u}) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{5} << 20}) {
      void* block = LargeMemory()->allocate(bytes, alignment);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u);
      static_cast<char*>(block)[bytes - 1] = 'x';
      LargeMemory()->deallocate(block, bytes, alignment);
    }
  }
}

}  // namespace
}  // namespace kestro
