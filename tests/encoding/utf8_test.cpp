#include "encoding/utf8.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "encoding/iconv_reference.hpp"

namespace kestro {
namespace {

// The code point glibc's iconv gives for one Windows-1251 byte, or -1 when it has none.
int IconvCodePoint(unsigned char byte) {
  const auto converted =
      test_support::Iconv("CP1251", "UTF-32LE", std::string(1, static_cast<char>(byte)));
  if (!converted.ok || converted.bytes.size() != 4) return -1;
  const auto* out = reinterpret_cast<const unsigned char*>(converted.bytes.data());
  return out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
}

TEST(Win1251CodePointsTest, AgreeWithIconvForEveryByte) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(Win1251ToCodePoint(static_cast<unsigned char>(b)),
              IconvCodePoint(static_cast<unsigned char>(b)))
        << "byte 0x" << std::hex << b;
  }
  EXPECT_EQ(Win1251ToCodePoint(0x98), -1);
}

TEST(Win1251ToUtf8TableTest, AgreesWithIconvForEveryByte) {
  EXPECT_EQ(Win1251ToUtf8Table[0].view(), "");
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto reference = test_support::Iconv("CP1251", "UTF-8", byte);
    EXPECT_EQ(std::string(Win1251ToUtf8Table[b].view()), reference.ok ? reference.bytes : "")
        << "byte 0x" << std::hex << b;
  }
}

TEST(Win1251CodePointsTest, ReverseMappingRoundTrips) {
  int mapped = 0;
  for (int b = 0; b < 256; ++b) {
    const int codePoint = Win1251ToCodePoint(static_cast<unsigned char>(b));
    if (codePoint < 0) continue;
    ++mapped;
    EXPECT_EQ(CodePointToWin1251(codePoint), b) << "byte " << b;
  }
  EXPECT_EQ(mapped, 255);
  for (const int missing : {-1, 0x98, 0xC0, 0x0400, 0x20AD, 0x10FFFF, 0x110000, 0x7FFFFFFF}) {
    EXPECT_EQ(CodePointToWin1251(missing), -1) << missing;
  }
}

TEST(Utf8ToWin1251ExactTest, ConvertsWhatTheCodePageHolds) {
  EXPECT_EQ(Utf8ToWin1251Exact(""), std::optional<std::string>(""));
  EXPECT_EQ(Utf8ToWin1251Exact(",!?)]"), std::optional<std::string>(",!?)]"));
  // жЖ ё № –
  EXPECT_EQ(Utf8ToWin1251Exact("\xD0\xB6\xD0\x96\xD1\x91\xE2\x84\x96\xE2\x80\x93"),
            std::optional<std::string>("\xE6\xC6\xB8\xB9\x96"));
}

TEST(Utf8ToWin1251ExactTest, RefusesMalformedOrMissingCharacters) {
  for (const char* bad : {
           "\xC3\xA9",          // é is not in Windows-1251
           "\xF0\x9F\x98\x80",  // an emoji
           "\xE6\xC6",          // Windows-1251 bytes are not UTF-8
           "\xC0\x80",          // overlong NUL
           "\xE0\x80\xAF",      // overlong "/"
           "\xED\xA0\x80",      // a surrogate
           "\xD0",              // cut short
           "\x80",              // a lone continuation byte
           "\xF5\x80\x80\x80",  // beyond U+10FFFF
       }) {
    EXPECT_EQ(Utf8ToWin1251Exact(bad), std::nullopt) << bad;
  }
}

TEST(BinaryDigitsValueTest, ReadsDecimalDigitsAsBits) {
  EXPECT_EQ(BinaryDigitsValue(11000000), 0xC0);
  EXPECT_EQ(BinaryDigitsValue(111111), 0x3F);
  EXPECT_EQ(BinaryDigitsValue(11111000), 0xF8);
  EXPECT_EQ(BinaryDigitsValue(0), 0);
}

TEST(DecodeUtf8SequenceTest, LenientByTheRules) {
  using namespace std::string_literals;
  struct Case {
    std::string s;
    std::size_t position;
    int codePoint;
    int length;
  } const cases[] = {
      {"", 0, 0, 0},
      {"a", 1, 0, 0},
      {"A", 0, 'A', 1},
      {"\x80", 0, 0x80, 1},            // a lone continuation byte
      {"\xD0\x90", 0, 0x410, 2},       // А
      {"\xE2\x80\x93", 0, 0x2013, 3},  // en dash
      {"\xF0\x9F\x98\x80", 0, 0x1F600, 4},
      {"\xC1\x81", 0, 'A', 2},  // overlong forms are taken
      {"\xC0\x80", 0, 0, 2},
      {"\xED\xA0\x80", 0, 0xD800, 3},  // a surrogate, as computed
      {"\xD0", 0, 0xD0, 1},            // cut short by the end
      {"\xE2\x80", 0, 0xE2, 1},
      {"\xD0"
       "A",
       0, 0xD0, 1},  // a failed continuation
      {"\xF8\x80\x80\x80", 0, 0xF8, 1},
      {"\xFF", 0, 0xFF, 1},
      {"x\xD1\x91", 1, 0x451, 2},
  };
  for (const Case& c : cases) {
    const DecodedSequence decoded = DecodeUtf8Sequence(c.s, c.position);
    EXPECT_EQ(decoded.codePoint, c.codePoint) << c.s;
    EXPECT_EQ(decoded.length, c.length) << c.s;
  }
}

TEST(Win1251Utf8ConversionTest, EdgeCases) {
  using namespace std::string_literals;
  EXPECT_EQ(Win1251TextToUtf8("\xC0\xC1\xC2"), "\xD0\x90\xD0\x91\xD0\x92");
  EXPECT_EQ(Win1251TextToUtf8("\xA8\xB8\x96"), "\xD0\x81\xD1\x91\xE2\x80\x93");
  EXPECT_EQ(Win1251TextToUtf8("a\x98"
                              "b\0"s),
            "ab\0"s);  // 0x98 vanishes, 0x00 stays
  EXPECT_EQ(Win1251TextToUtf8(""), "");
  // Characters Windows-1251 lacks vanish, the byte order mark too.
  EXPECT_EQ(Utf8TextToWin1251("\xEF\xBB\xBF"
                              "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
                              "b"),
            "ab");
  // Lone bytes survive only where Windows-1251 has that very character at that byte.
  std::string survivors;
  for (int b = 0x80; b < 0x100; ++b) {
    if (!Utf8TextToWin1251(std::string(1, static_cast<char>(b))).empty()) {
      survivors.push_back(static_cast<char>(b));
    }
  }
  EXPECT_EQ(survivors, "\xA0\xA4\xA6\xA7\xA9\xAB\xAC\xAD\xAE\xB0\xB1\xB5\xB6\xB7\xBB");
  EXPECT_EQ(Utf8TextToWin1251("\xC1\x81\xC0\x80"), "A\0"s);  // overlong forms accepted
  EXPECT_EQ(Utf8TextToWin1251("\xD0\xD0\x90"), "\xC0");      // decoding goes on after a failed lead
}

TEST(Win1251Utf8ConversionTest, RoundTripsEveryTextWithout0x98) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != 0x98) all.push_back(static_cast<char>(b));
  }
  for (int i = 0; i < 12; ++i)
    all += all;  // about 1 MB
  EXPECT_TRUE(Utf8TextToWin1251(Win1251TextToUtf8(all)) == all);
  // The fast Windows-1251 instance and the generic converter agree.
  EXPECT_TRUE(Win1251TextToUtf8(all) == ByteTextToUtf8(all, Win1251ToUtf8Table));
  const std::string utf8 = Win1251TextToUtf8(all) + "\xC0\x80\xE2\x80\x93\xD0";
  EXPECT_TRUE(Utf8TextToWin1251(utf8) == Utf8ToByteText(utf8, CodePointToWin1251));
}

// The fast path takes 16 bytes at a time when they hold only ASCII and А-я; everything
// else, and every way a stretch can be cut, must give what the generic converter gives.
TEST(Win1251Utf8ConversionTest, FastPathAgreesWithTheGenericConverter) {
  const std::vector<std::string> pieces = {
      "a",
      " ",
      "\r\n",
      ",",
      "\xD0\x90",
      "\xD0\xBF",
      "\xD0\xB0",
      "\xD1\x80",
      "\xD1\x8F",
      "\xD0\x81",
      "\xD1\x91",  // Ё ё: two bytes, but not from the simple ranges
      "\xC2\xAB",
      "\xE2\x80\x94",
      "\xF0\x9F\x98\x80",  // « — and an emoji
      "\xD0",
      "\xD1",
      "\x80",
      "\xBF",
      "\xD0"
      "A",
      "\xD1\x90",
      "\xD0\x8F",
      "\xFF"};
  std::uint32_t state = 7;
  const auto next = [&](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::uint32_t length = next(60);
    // Mostly letters and spaces, so that many stretches take the fast path.
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::uint32_t pick =
          next(4) == 0 ? next(static_cast<std::uint32_t>(pieces.size())) : next(9);
      text += pieces[pick];
    }
    ASSERT_EQ(Utf8TextToWin1251(text), Utf8ToByteText(text, CodePointToWin1251)) << round;
  }
}

}  // namespace
}  // namespace kestro
