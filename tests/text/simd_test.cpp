// The vector twin of every kernel in text/simd/ against its plain twin, on the same inputs:
// every length around the 16-byte steps, every start within a 16-byte block, every byte
// value. The routines built on the kernels are tested with their own modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/simd/byte_scan.hpp"
#include "text/simd/letter_counts.hpp"
#include "text/simd/pair_scan.hpp"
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

// Bytes to search for in `text`: the first few of its alphabet and some of its own, so that
// texts over all 256 bytes have hits too.
std::string WantedBytes(std::string_view text, const std::string& alphabet) {
  std::string wanted = alphabet.substr(0, 4);
  if (!text.empty()) wanted += {text.front(), text[text.size() / 2], text.back()};
  return wanted;
}

// Calls `check` with views of every length up to 80 at every start 0-15 of a 16-byte aligned
// block, filled from each alphabet; the bytes around a view are random too, so a kernel
// that reads or counts past its end is seen.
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

// Sets of pairs as the operations make them: delimiters before other bytes and spaces before
// stops, a replaced byte anywhere, with the lone CRs of line searches; and one whose pairs
// start with too many bytes for the vector search.
std::vector<BytePairSet> PairSets() {
  BytePairSet delimiters;
  for (const char d : std::string(",!?:;")) {
    for (int b = 0; b < 256; ++b) {
      if (b != ' ' && b != '.' && b != '\r' && b != '\n') delimiters.Add(d, static_cast<char>(b));
    }
  }
  for (const char next : std::string(" .,!?\r\n"))
    delimiters.Add(' ', next);
  delimiters.AddLoneCarriageReturns();
  BytePairSet replaced;
  replaced.AddFirst('\x96');
  replaced.AddFirst('\0');
  replaced.Add(' ', ' ');
  replaced.Add('a', BytePairSet::kLineEnd);
  BytePairSet wide;
  for (int a = 'a'; a <= 'z'; ++a)
    wide.Add(static_cast<char>(a), 'x');
  return {delimiters, replaced, wide};
}

TEST(SimdKernelsTest, FindPairOfASetAgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  const std::vector<BytePairSet> sets = PairSets();
  std::vector<simd::PairLeads> leads;
  for (const BytePairSet& set : sets)
    leads.push_back(simd::LeadsOf(set));
  EXPECT_TRUE(leads[0].usable && leads[1].usable);
  EXPECT_FALSE(leads[2].usable);
  ForEachText([&](std::string_view text, const std::string&) {
    for (std::size_t k = 0; k < sets.size(); ++k) {
      for (const std::size_t from : {std::size_t{0}, std::size_t{3}}) {
        ASSERT_EQ(simd::fast::FindPairOf(sets[k], leads[k], text, from),
                  simd::plain::FindPairOf(sets[k], leads[k], text, from))
            << testing::PrintToString(std::string(text)) << " set " << k;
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
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, '.');
      text[at] = static_cast<char>(b);
      ASSERT_EQ(simd::fast::CountLetters(text), simd::plain::CountLetters(text)) << b << " " << at;
    }
    const std::string many(4096 + static_cast<std::size_t>(b), static_cast<char>(b));
    ASSERT_EQ(simd::fast::CountLetters(many), simd::plain::CountLetters(many)) << b;
  }
}

// The program's lenient UTF-8 reading, with a small code page for the tests: ASCII, А-я,
// Ё and ё as in Windows-1251, '?' for a byte that starts no sequence, and other characters
// dropped.
void TestDecode(std::string_view s, std::size_t& from, std::size_t to, char*& write, void*) {
  while (from < to) {
    const auto lead = static_cast<unsigned char>(s[from]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC0 && lead < 0xE0 ? 2
                                                             : 1;
    int codePoint = lead & (0x7F >> length);
    bool whole = length > 1;
    for (std::size_t k = 1; k < length && whole; ++k) {
      const auto b = from + k < s.size() ? static_cast<unsigned char>(s[from + k]) : 0;
      whole = (b & 0xC0) == 0x80;
      codePoint = codePoint << 6 | (b & 0x3F);
    }
    if (!whole) {
      *write++ = lead < 0x80 ? static_cast<char>(lead) : '?';
      from += 1;
      continue;
    }
    if (codePoint >= 0x410 && codePoint <= 0x44F) *write++ = static_cast<char>(codePoint - 0x350);
    if (codePoint == 0x401) *write++ = '\xA8';
    if (codePoint == 0x451) *write++ = '\xB8';
    from += length;
  }
}

template <typename Kernel>
std::string Convert(Kernel kernel, std::string_view s) {
  std::string out(s.size(), '\0');
  char* write = out.data();
  kernel(s, write, TestDecode, nullptr);
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

// Both twins on `text` at starts 0, `step`, ... of a 16-byte block. The block ends where
// the text does, so a sanitizer sees a read past it, or holds a byte after it that would end
// a letter, so a twin that took that byte in would convert it.
void ExpectConversionsAgree(const std::string& text, std::size_t step = 1) {
  for (const bool sentinel : {false, true}) {
    for (std::size_t start = 0; start < 16; start += step) {
      std::vector<char> block(start + text.size() + (sentinel ? 1 : 0), '\x90');
      std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(start));
      const std::string_view s(block.data() + start, text.size());
      ASSERT_EQ(Convert(simd::fast::RussianUtf8ToWin1251, s),
                Convert(simd::plain::RussianUtf8ToWin1251, s))
          << testing::PrintToString(text) << " at " << start;
    }
  }
}

TEST(SimdKernelsTest, RussianUtf8AgreesWithPlain) {
  if (!simd::kVectorKernels) GTEST_SKIP() << kPlainOnly;
  // Pieces of UTF-8 a stretch takes, those at the edges of its ranges that it must leave to
  // the decoder, and others.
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
                                           "\xD1",  // out of range, a lead alone
                                           "\x80",
                                           "\xBF",  // continuations alone
                                           "\xC3\xA9",
                                           "\xE2\x80\x94",
                                           "\xF0\x9F\x98\x80",
                                           "\xFF"};
  std::mt19937 random(866);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> common(0, 3);
  std::uniform_int_distribution<std::size_t> length(0, 90);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (const std::size_t size = length(random); text.size() < size;) {
      // Mostly letters and ASCII, so whole stretches are common and the others near misses.
      const int kind = common(random);
      text += kind == 0   ? std::string("\xD0\xB0")
              : kind == 1 ? std::string("z")
                          : pieces[pick(random)];
    }
    ExpectConversionsAgree(text);
  }
  // Every byte value at every place of texts that are otherwise all letters, or start with
  // a space so that the letters straddle the steps; their lengths end them just before, at
  // and after a step's end, with a letter or half of one.
  std::string letters;
  for (int k = 0; k < 20; ++k)
    letters += "\xD0\xB0";  // а
  for (const std::size_t size : {16u, 17u, 33u, 35u}) {
    for (const std::string& base : {letters.substr(0, size), " " + letters.substr(0, size - 1)}) {
      for (std::size_t at = 0; at < base.size(); ++at) {
        for (int b = 0; b < 256; ++b) {
          std::string text = base;
          text[at] = static_cast<char>(b);
          ExpectConversionsAgree(text, 7);  // the random texts above try every start
        }
      }
    }
  }
}

// Where a stretch ends decides what it takes; each case puts a letter, a continuation or a
// character outside А-я at that place.
TEST(SimdKernelsTest, RussianUtf8ConvertsAcrossStretchEnds) {
  const std::string a14 = "\xD0\x90\xD0\x91\xD1\x8F\xD1\x80 a\xD0\xB0\xD0\xBF";  // АБяр aап
  const std::string w8 = "\xC0\xC1\xFF\xF0 a\xE0\xEF";
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {std::string(20, 'q'), std::string(20, 'q')},
      {a14 + "xy" + "z", w8 + "xyz"},
      {a14 + "x" + "\xD0\x92" + "abc", w8 + "x\xC2" + "abc"},  // the 17th byte ends a letter
      {a14 + "xy" + "\x80" + "abc", w8 + "xy?abc"},            // a continuation after a stretch
      {a14 + "x\xD1\x91" + "abc", w8 + "x\xB8" + "abc"},       // ё
      {a14 + "x\xD0" + "abc", w8 + "x?abc"},                   // a lead cut off
      {"\x80" + a14 + a14, "?" + w8 + w8},
      {a14 + a14 + "\xE2\x80\x94" + a14, w8 + w8 + w8},  // a dash the code page lacks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(simd::fast::RussianUtf8ToWin1251, c.utf8), c.expected)
        << testing::PrintToString(c.utf8);
    EXPECT_EQ(Convert(simd::plain::RussianUtf8ToWin1251, c.utf8), c.expected)
        << testing::PrintToString(c.utf8);
  }
}

}  // namespace
}  // namespace kestro
