/*
 * Checks the letter tables and the conversions between the five Cyrillic code pages, first against
 * iconv and then against each other. The first test ties the tables to iconv's bytes, and the
 * second builds its source and target strings from those same tables, so its result means
 * something only while the first one passes. The last test covers what has to stay put: bytes that
 * are no table letter, ASCII, and codes that name no pair.
 */
#include "encoding/cyrillic.hpp"

#include <gtest/gtest.h>

#include <string>

#include "encoding/iconv_reference.hpp"

namespace kestro {
namespace {

// Indexed by page number, so the order has to be that of CyrillicLetterTables.
const char* const kIconvNames[] = {"CP866", "ISO-8859-5", "KOI8-R", "MAC-CYRILLIC", "CP1251"};

// А..Я and а..я (without Ё, ё) in UTF-8, in table order.
std::string RussianLetters(int position) {
  // All 64 code points fit in two UTF-8 bytes: position 0 is 0x410, giving D0 90, and position 63
  // is 0x44F, giving D1 8F.
  const int codePoint = 0x410 + position;
  return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

TEST(CyrillicLetterTablesTest, HoldThePublishedBytes) {
  for (int page = 0; page < kCyrillicCodePageCount; ++page) {
    for (int position = 0; position < 64; ++position) {
      const auto reference =
          test_support::Iconv("UTF-8", kIconvNames[page], RussianLetters(position));
      ASSERT_TRUE(reference.ok) << kIconvNames[page];
      ASSERT_EQ(reference.bytes.size(), 1u);
      EXPECT_EQ(CyrillicLetterTables[page][position],
                static_cast<unsigned char>(reference.bytes[0]))
          << kIconvNames[page] << " letter " << position;
    }
  }
}

TEST(ConvertCyrillicTest, CodesNameThePairsInOrder) {
  // Code = 1 + 4 x from + the place of the target among the other four.
  int expected = 1;
  // The nested loops meet the pairs in code order. For example, from 2 to 4 is 1 + 4 x 2 + 3 = 12,
  // since page 4 has place 3 among 0, 1, 3 and 4.
  for (int from = 0; from < kCyrillicCodePageCount; ++from) {
    for (int to = 0; to < kCyrillicCodePageCount; ++to) {
      if (from == to) continue;
      const auto f = static_cast<CyrillicCodePage>(from);
      const auto t = static_cast<CyrillicCodePage>(to);
      EXPECT_EQ(CyrillicConversion(f, t), expected);
      // Every letter moves to the same letter of the target page.
      std::string source;
      std::string target;
      for (int i = 0; i < 64; ++i) {
        source.push_back(static_cast<char>(CyrillicLetterTables[from][i]));
        target.push_back(static_cast<char>(CyrillicLetterTables[to][i]));
      }
      EXPECT_EQ(ConvertCyrillicText(source, expected), target) << expected;
      ++expected;
    }
  }
  EXPECT_EQ(CyrillicConversion(CyrillicCodePage::kKoi8R, CyrillicCodePage::kKoi8R), 0);
}

TEST(ConvertCyrillicTest, OnlyTheLettersMove) {
  using CP = CyrillicCodePage;
  EXPECT_EQ(ConvertCyrillicChar(0xA8, CP::kWin1251, CP::kCp866), 0xA8);  // Ё is not in the tables
  EXPECT_EQ(ConvertCyrillicChar(0xB8, CP::kWin1251, CP::kCp866), 0xB8);
  EXPECT_EQ(ConvertCyrillicChar(0x96, CP::kWin1251, CP::kCp866), 0x96);  // no letter in the source
  EXPECT_EQ(ConvertCyrillicChar(0xC0, CP::kWin1251, CP::kKoi8R), 0xE1);  // А
  for (int b = 0; b < 0x80; ++b) {
    for (int code = 1; code <= 20; ++code) {
      ASSERT_EQ(ConvertCyrillicText(std::string(1, static_cast<char>(b)), code),
                std::string(1, static_cast<char>(b)));
    }
  }
  // These 19 bytes are doubled 16 times, to over a megabyte, so long runs are converted too.
  std::string text = "Hello, \xCF\xF0\xE8\xE2\xE5\xF2! 0123";  // Привет
  for (int i = 0; i < 16; ++i)
    text += text;
  // Code 19 goes from page 4 to page 2 and code 12 goes back. Nothing is lost, because the letters
  // map one to one and the rest of the text is ASCII.
  EXPECT_TRUE(ConvertCyrillicText(ConvertCyrillicText(text, 19), 12) == text);
  EXPECT_EQ(ConvertCyrillicText(text, 0), text);
  EXPECT_EQ(ConvertCyrillicText(text, 23), text);
  EXPECT_EQ(ConvertCyrillicText(text, 21), text);  // UTF-8 codes convert nothing here
  EXPECT_EQ(ConvertCyrillicText("", 4), "");
}

}  // namespace
}  // namespace kestro
