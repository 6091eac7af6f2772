// The vector twin of every kernel in text/simd/ against its plain twin, on the same inputs:
// every length around the 16-byte steps, every start within a 16-byte block, every byte
// value. The routines built on the kernels are tested with their own modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/simd/byte_scan.hpp"
#include "text/simd/letter_counts.hpp"
#include "text/simd/russian_utf8.hpp"
#include "text/simd/target.hpp"

namespace kestro {
namespace {

constexpr const char* kPlainOnly = "this build has the plain kernels only";

// Texts over a few alphabets: all 256 bytes, and the few bytes a kernel tells apart (so
// that runs, pairs and near misses are common).
std::vector<std::string> Alphabets() {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  const std::string letterEdges = std::string("AZaz\xC0\xDF\xE0\xFF\xA8\xB8@[`{\xBF\xA7") + '\0';
  return {all, "\r\n", "\r\na ", " x y", letterEdges};
}

std::string RandomText(std::mt19937& random, const std::string& alphabet, std::size_t size) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(size, '\0');
  for (char& c : text)
    c = alphabet[pick(random)];
  return text;
}

// Calls `check` with views of every length up to 80 at every start 0-15 of a 16-byte aligned
// block, filled from each alphabet; the bytes around a view are random too, so a kernel
// that reads or counts past its end is seen.
// Bytes to search for in `text`: the first few of its alphabet and some of its own, so that
// texts over all 256 bytes have hits too.
std::string WantedBytes(std::string_view text, const std::string& alphabet) {
  std::string wanted = alphabet.substr(0, 4);
  if (!text.empty()) wanted += {text.front(), text[text.size() / 2], text.back()};
  return wanted;
}

template <typename Check>
void ForEachText(Check check) {
  std::mt19937 random(1251);
  for (const std::string& alphabet : Alphabets()) {
    for (std::size_t size = 0; size <= 80; ++size) {
      for (std::size_t start = 0; start < 16; ++start) {
        alignas(16) std::array<char, 128> block{};
        const std::string fill = RandomText(random, alphabet, block.size());
        std::copy(fill.begin(), fill.end(), block.begin());
        check(std::string_view(block.data() + start, size), alphabet);
      }
    }
  }
}

TEST(SimdKernelsTest, FindPairAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  ForEachText([](std::string_view text, const std::string& alphabet) {
    const std::string wanted = WantedBytes(text, alphabet);
    for (const char first : wanted) {
      for (const char second : wanted) {
        ASSERT_EQ(simd::fast::FindPair(text, first, second),
                  simd::plain::FindPair(text, first, second))
            << testing::PrintToString(std::string(text)) << " " << int{first} << int{second};
      }
    }
  });
}

TEST(SimdKernelsTest, CountByteAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  ForEachText([](std::string_view text, const std::string& alphabet) {
    for (const char c : WantedBytes(text, alphabet)) {
      ASSERT_EQ(simd::fast::CountByte(text, c), simd::plain::CountByte(text, c))
          << testing::PrintToString(std::string(text)) << " " << int{c};
    }
  });
  // The byte lanes are summed every 255 steps; texts of only the byte fill them up.
  for (const std::size_t size : {4079u, 4080u, 4081u, 4095u, 4096u, 4097u, 8160u, 8177u}) {
    for (const int b : {0, int{'\r'}, 0xFF}) {
      const std::string text(size, static_cast<char>(b));
      EXPECT_EQ(simd::fast::CountByte(text, static_cast<char>(b)), size) << size;
    }
  }
}

TEST(SimdKernelsTest, FindCrWithoutLfAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  ForEachText([](std::string_view text, const std::string&) {
    for (std::size_t from = 0; from <= text.size() + 1; from += 5) {
      ASSERT_EQ(simd::fast::FindCrWithoutLf(text, from), simd::plain::FindCrWithoutLf(text, from))
          << testing::PrintToString(std::string(text)) << " from " << from;
    }
  });
}

TEST(SimdKernelsTest, CountLettersAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  ForEachText([](std::string_view text, const std::string&) {
    ASSERT_EQ(simd::fast::CountLetters(text), simd::plain::CountLetters(text))
        << testing::PrintToString(std::string(text));
  });
  // Every byte value at every place of a step, and texts of one class long enough to fill
  // the byte lanes, which are summed every 255 steps.
  for (int b = 0; b < 256; ++b) {
    std::string text(40, '.');
    for (std::size_t at = 0; at < text.size(); ++at) {
      text[at] = static_cast<char>(b);
      ASSERT_EQ(simd::fast::CountLetters(text), simd::plain::CountLetters(text)) << b << " " << at;
    }
    const std::string many(4096 + static_cast<std::size_t>(b), static_cast<char>(b));
    ASSERT_EQ(simd::fast::CountLetters(many), simd::plain::CountLetters(many)) << b;
  }
}

// A stretch's outcome: bytes taken, and the bytes written up to where `write` moved.
struct Stretch {
  std::size_t taken = 0;
  std::string written;
  friend bool operator==(const Stretch&, const Stretch&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Stretch& s) {
    return out << s.taken << " " << testing::PrintToString(s.written);
  }
};

template <typename Kernel>
Stretch RunStretch(Kernel kernel, const char* p) {
  std::array<char, simd::kRussianStretchWrite + 8> out{};
  char* write = out.data();
  const std::size_t taken = kernel(p, write);
  return {taken, std::string(out.data(), write)};
}

void ExpectStretchesAgree(const std::string& bytes) {
  for (std::size_t at = 0; at + simd::kRussianStretchRead <= bytes.size(); ++at) {
    // Copied to every start in a 16-byte block.
    for (std::size_t start = 0; start < 16; ++start) {
      alignas(16) std::array<char, 64> block{};
      std::copy_n(bytes.data() + at, simd::kRussianStretchRead, block.data() + start);
      const char* p = block.data() + start;
      ASSERT_EQ(RunStretch(simd::fast::RussianStretchToWin1251, p),
                RunStretch(simd::plain::RussianStretchToWin1251, p))
          << testing::PrintToString(std::string(p, simd::kRussianStretchRead));
    }
  }
}

TEST(SimdKernelsTest, RussianStretchAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  // Pieces of UTF-8 the stretch takes, those at the edges of its ranges that it must not
  // take, and others.
  const std::vector<std::string> pieces = {"a",
                                           " ",
                                           ".",
                                           "\x7F",
                                           std::string(1, '\0'),
                                           "\xD0\x90",
                                           "\xD0\xBF",
                                           "\xD1\x80",
                                           "\xD1\x8F",
                                           "\xD0\x81",  // Ё: D0 below А
                                           "\xD1\x91",  // ё: D1 past я
                                           "\xD0\x8F",
                                           "\xD1\x90",
                                           "\xD0\xC0",
                                           "\xD1",  // out of range, lead alone
                                           "\x80",
                                           "\xBF",  // continuations alone
                                           "\xC3\xA9",
                                           "\xE2\x80\x94",
                                           "\xF0\x9F\x98\x80",
                                           "\xFF"};
  std::mt19937 random(866);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> common(0, 3);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    while (text.size() < 60) {
      // Mostly letters and ASCII, so whole stretches are common and the others near misses.
      const int kind = common(random);
      text += kind == 0   ? std::string("\xD0\xB0")
              : kind == 1 ? std::string("z")
                          : pieces[pick(random)];
    }
    ExpectStretchesAgree(text);
  }
  // Every byte value at every place of a stretch that is otherwise all letters.
  std::string letters;
  for (int k = 0; k < 9; ++k)
    letters += "\xD0\xB0";  // а
  for (std::size_t at = 0; at < simd::kRussianStretchRead; ++at) {
    for (int b = 0; b < 256; ++b) {
      std::string text = letters.substr(0, simd::kRussianStretchRead);
      text[at] = static_cast<char>(b);
      ExpectStretchesAgree(text);
      text = "x" + letters.substr(0, simd::kRussianStretchRead - 1);
      text[at] = static_cast<char>(b);
      ExpectStretchesAgree(text);
    }
  }
}

// The plain twin on its own, for the cases the agreement rests on.
TEST(SimdKernelsTest, RussianStretchTakesLettersAndAscii) {
  const std::string a8 = "\xD0\x90\xD0\x91\xD1\x8F\xD1\x80 a\xD0\xB0\xD0\xBF";  // 14 bytes
  struct Case {
    std::string bytes;  // 17 bytes read
    Stretch expected;
  };
  const Case cases[] = {
      {"abcdefghijklmnopq", {16, "abcdefghijklmnop"}},
      {a8 + "xy" + "z",
       {16,
        "\xC0\xC1\xFF\xF0 a\xE0\xEF"
        "xy"}},
      {a8 + "x" + "\xD0\x92",
       {17,
        "\xC0\xC1\xFF\xF0 a\xE0\xEF"
        "x\xC2"}},                    // the 17th ends a letter
      {a8 + "xy" + "\x80", {0, ""}},  // a continuation after the stretch
      {a8 + "x\xD1\x91", {0, ""}},    // ё
      {"\x80" + std::string(16, 'a'), {0, ""}},
      {std::string(15, 'a') + "\xD0" + "a", {0, ""}},  // a lead without its continuation
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), simd::kRussianStretchRead);
    EXPECT_EQ(RunStretch(simd::plain::RussianStretchToWin1251, c.bytes.data()), c.expected)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(RunStretch(simd::fast::RussianStretchToWin1251, c.bytes.data()), c.expected)
        << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace kestro
