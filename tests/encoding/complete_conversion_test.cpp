#include "encoding/complete_conversion.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encoding/iconv_reference.hpp"
#include "encoding/utf8.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;

const char* const kIconvNames[] = {"CP866", "ISO-8859-5", "KOI8-R", "MAC-CYRILLIC", "CP1251"};

// Every byte of every ordered pair of pages: iconv's byte, or left out where iconv refuses.
TEST(CompleteCodePageTableTest, AgreesWithIconvOnEveryByteOfEveryPair) {
  for (int from = 0; from < kCyrillicCodePageCount; ++from) {
    for (int to = 0; to < kCyrillicCodePageCount; ++to) {
      if (from == to) continue;
      const CodePageTable table = CompleteCodePageTable(static_cast<CyrillicCodePage>(from),
                                                        static_cast<CyrillicCodePage>(to));
      for (int b = 0; b < 256; ++b) {
        const auto reference = test_support::Iconv(kIconvNames[from], kIconvNames[to],
                                                   std::string(1, static_cast<char>(b)));
        const int expected = reference.ok && reference.bytes.size() == 1
                                 ? static_cast<unsigned char>(reference.bytes[0])
                                 : -1;
        EXPECT_EQ(table[b], expected)
            << kIconvNames[from] << " to " << kIconvNames[to] << " byte " << b;
      }
    }
  }
}

TEST(CompleteCodePageTableTest, CodesNameTheirPairs) {
  EXPECT_FALSE(CodePagesOf(0));
  EXPECT_FALSE(CodePagesOf(21));
  const auto koi8ToWin = CodePagesOf(12);
  ASSERT_TRUE(koi8ToWin);
  EXPECT_EQ(koi8ToWin->from, CyrillicCodePage::kKoi8R);
  EXPECT_EQ(koi8ToWin->to, CyrillicCodePage::kWin1251);
  for (ConversionType code = 1; code <= 20; ++code) {
    const auto pair = CodePagesOf(code);
    ASSERT_TRUE(pair) << code;
    EXPECT_EQ(CyrillicConversion(pair->from, pair->to), code);
  }
}

// cp866 "Ёжик ¤ №5" in KOI8-R: Ё moves to its place, ¤ and № are left out. The count and
// the first place hold across pieces.
TEST(ConvertThroughTableTest, LeavesOutWhatTheTargetLacksAndCountsIt) {
  const CodePageTable toKoi8 =
      CompleteCodePageTable(CyrillicCodePage::kCp866, CyrillicCodePage::kKoi8R);
  const std::string cp866 =
      "\xF0\xA6\xA8\xAA \xFD \xFC"
      "5";  // Ёжик ¤ №5
  std::string out;
  CharacterLosses losses;
  ConvertThroughTable(cp866, CyrillicCodePage::kCp866, toKoi8, 100, out, losses);
  EXPECT_EQ(out, "\xB3\xD6\xC9\xCB  5");
  EXPECT_EQ(losses.count, 2u);
  EXPECT_EQ(losses.firstOffset, 105u);
  EXPECT_EQ(losses.firstCodePoint, 0xA4);
  ConvertThroughTable("\xFC", CyrillicCodePage::kCp866, toKoi8, 200, out, losses);
  EXPECT_EQ(out, "");
  EXPECT_EQ(losses.count, 3u);
  EXPECT_EQ(losses.firstOffset, 105u);  // the first stays the first

  // Windows-1251 0x98 is no character at all.
  CharacterLosses undefined;
  ConvertThroughTable("a\x98", CyrillicCodePage::kWin1251,
                      CompleteCodePageTable(CyrillicCodePage::kWin1251, CyrillicCodePage::kKoi8R),
                      0, out, undefined);
  EXPECT_EQ(out, "a");
  EXPECT_EQ(undefined.firstCodePoint, -1);
  EXPECT_EQ(undefined.firstByte, 0x98);
}

// The counting conversion gives Utf8TextToWin1251's result on any bytes, and counts every
// sequence that result has no byte for.
TEST(Utf8ToWin1251CountingTest, SameResultAndEveryLossCounted) {
  const std::string pieces[] = {
      "\xD0\x96", "\xE2\x80\x93", "\xF0\x9F\x98\x80", "\xCC\x81", "a",    "\xD0",
      "\x80",     "\xC2\xA0",     "\xEF\xBB\xBF",     "\xE0\x80", "\xFF", "\xD1\x91"};
  std::uint32_t state = 11;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int length = round % 40;
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      text += pieces[(state >> 16) % std::size(pieces)];
    }
    std::uint64_t sequences = 0;
    std::uint64_t firstLost = UINT64_MAX;
    for (std::size_t at = 0; at < text.size();) {
      const DecodedSequence decoded = DecodeUtf8Sequence(text, at);
      if (CodePointToWin1251(decoded.codePoint) < 0 && firstLost == UINT64_MAX) firstLost = at;
      ++sequences;
      at += static_cast<std::size_t>(decoded.length);
    }
    std::string out;
    CharacterLosses losses;
    Utf8ToWin1251Counting(text, 7, out, losses);
    ASSERT_EQ(out, Utf8TextToWin1251(text)) << round;
    ASSERT_EQ(losses.count, sequences - out.size()) << round;
    if (losses.count > 0) {
      EXPECT_EQ(losses.firstOffset, 7 + firstLost) << round;
    }
  }
}

TEST(Utf8ToWin1251CountingTest, LongLettersAroundAStressMark) {
  // The vector kernel takes the letters by 16 bytes; the mark between them still counts.
  const std::string letters = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ";  // привет
  const std::string text = letters + letters + "\xD0\xB5\xCC\x81" + letters + letters;
  std::string out;
  CharacterLosses losses;
  Utf8ToWin1251Counting(text, 0, out, losses);
  EXPECT_EQ(losses.count, 1u);
  EXPECT_EQ(losses.firstOffset, 2 * letters.size() + 2);
  EXPECT_EQ(losses.firstCodePoint, 0x301);
}

TEST(CountUndefinedWin1251Test, CountsEvery0x98) {
  CharacterLosses losses;
  CountUndefinedWin1251("\xC0\xC1", 0, losses);
  EXPECT_EQ(losses.count, 0u);
  CountUndefinedWin1251("ab\x98\x98 \x98", 10, losses);
  EXPECT_EQ(losses.count, 3u);
  EXPECT_EQ(losses.firstOffset, 12u);
  EXPECT_EQ(losses.firstByte, 0x98);
}

// Where the byte after a text stands, taken whole and byte by byte.
TEST(TextPlaceCounterTest, LinesAndColumnsAsAnEditorCounts) {
  struct Case {
    std::string text;
    bool utf8;
    std::uint64_t line;
    std::uint64_t column;
  } cases[] = {
      {"", false, 1, 1},
      {"abc", false, 1, 4},
      {"ab\r\ncd", false, 2, 3},
      {"ab\rcd\ne", false, 3, 2},                // a lone CR and a lone LF end lines too
      {"\r\n\r\n\n\r", false, 5, 1},             // CR LF, CR LF, LF, CR
      {"\xC0\xC1\xE9", false, 1, 4},             // one column a byte in a page
      {"\xD0\x9F\xD1\x80\xD0\xB8", true, 1, 4},  // При
      {"\xEF\xBB\xBF\xD0\x9F", true, 1, 2},      // the opening mark is no column
      {"a\xEF\xBB\xBF", true, 1, 3},             // anywhere else it is one
      {"\xF0\x9F\x99\x82x", true, 1, 3},         // an emoji is one character
      {"\xE2\x80"
       "a",
       true, 1, 4},          // a cut sequence: each byte a character
      {"\xD0", true, 1, 2},  // still waiting at the end
      {"\xD0\r\n\xD0\x96", true, 2, 2},
  };
  for (const Case& c : cases) {
    TextPlaceCounter whole(c.utf8);
    whole.Take(c.text);
    EXPECT_EQ(whole.line(), c.line) << c.text;
    EXPECT_EQ(whole.column(), c.column) << c.text;
    TextPlaceCounter bytes(c.utf8);
    for (const char byte : c.text)
      bytes.Take(std::string_view(&byte, 1));
    EXPECT_EQ(bytes.line(), c.line) << c.text;
    EXPECT_EQ(bytes.column(), c.column) << c.text;
  }
}

}  // namespace
}  // namespace kestro
