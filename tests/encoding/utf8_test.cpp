#include "encoding/utf8.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

namespace kestro {
namespace {

// The code point glibc's iconv gives for one Windows-1251 byte, or -1 when it has none.
int IconvCodePoint(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || outLeft != 4) return -1;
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

}  // namespace
}  // namespace kestro
