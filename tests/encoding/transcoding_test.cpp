/*
 * Checks that Win1251Decoder turns a file's bytes into Windows-1251 text and that Win1251Encoder
 * turns that text back. Input is built from UTF-8 through iconv, fed to the decoder in short
 * stretches, and then compared as text or encoded again and compared as bytes. A character or bad
 * byte with no place in Windows-1251 becomes the byte 0x98, and a StandIns object shared by
 * decoder and encoder lets the original bytes return. Decoding therefore has to come first, with
 * the same StandIns passed to both. Other cases cover fault counts and offsets, losses, and
 * encoding without a StandIns.
 */
#include "encoding/transcoding.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "encoding/utf8.hpp"
#include "iconv_reference.hpp"

namespace kestro {
namespace {

using test_support::Iconv;

// Pairs the program's encoding with iconv's name for the same one; the two must agree, or the
// expected bytes are wrong. The iconv names with LE and BE write no byte order mark, so MarkFor
// adds it.
struct EncodingCase {
  FileEncoding encoding;
  const char* iconvName;
};

const EncodingCase kEncodings[] = {
    {{TextEncoding::kUtf8, false}, "UTF-8"},
    {{TextEncoding::kUtf8, true}, "UTF-8"},
    {{TextEncoding::kUtf16Le, true}, "UTF-16LE"},
    {{TextEncoding::kUtf16Be, true}, "UTF-16BE"},
    {{TextEncoding::kUtf16Le, false}, "UTF-16LE"},
    {{TextEncoding::kKoi8R, false}, "KOI8-R"},
    {{TextEncoding::kCp866, false}, "CP866"},
    {{TextEncoding::kIso8859_5, false}, "ISO-8859-5"},
    {{TextEncoding::kMacCyrillic, false}, "MACCYRILLIC"},
};

std::string MarkFor(const FileEncoding& encoding) {
  if (!encoding.byteOrderMark) return {};
  switch (encoding.encoding) {
    case TextEncoding::kUtf8:
      return "\xEF\xBB\xBF";
    case TextEncoding::kUtf16Le:
      return "\xFF\xFE";
    case TextEncoding::kUtf16Be:
      return "\xFE\xFF";
    default:
      return {};
  }
}

// `utf8` in the encoding of `test`, characters it cannot hold left out.
std::string InEncoding(const EncodingCase& test, std::string_view utf8) {
  std::string bytes = MarkFor(test.encoding);
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    // Converted one character at a time because Iconv gives up on the whole input when a single
    // character can't be converted.
    const auto converted = Iconv("UTF-8", test.iconvName, utf8.substr(i, sequence.length));
    if (converted.ok) bytes += converted.bytes;
    i += static_cast<std::size_t>(sequence.length);
  }
  return bytes;
}

// Decodes `bytes` in stretches of `stretch` bytes.
std::string DecodeInStretches(Win1251Decoder& decoder, std::string_view bytes,
                              std::size_t stretch) {
  // The stretch must be above 0 or the loop would not end. Cuts may fall inside a character, so
  // the decoder has to carry its beginning over to the next call.
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += stretch)
    decoder.Decode(bytes.substr(at, stretch), text);
  // Needed after the last stretch: a sequence still waiting for its remaining bytes is settled
  // here, as the lone 0xD0 at the end of a later test shows.
  decoder.Finish(text);
  return text;
}

// Returns what this one call wrote. The encoder is taken by reference because its state runs on
// between calls.
std::string Encoded(Win1251Encoder& encoder, std::string_view text) {
  std::string out;
  encoder.Encode(text, out);
  return out;
}

// Characters a subtitle may hold: Windows-1251 ones and others (a stress mark, Latin
// accents, an emoji, CJK, box drawing).
const std::vector<std::string> kPieces = {
    "Всё",      "хорошо", " ", ",",  "«", "»", "—", "\r\n",     "ё", "№",
    "\xCC\x81",  // combining acute, U+0301
    "é",        "ß",      "😀", "漢", "─", "║", "Ё", "\xC2\xA0", "…", "Ђ", "ї", "A", "\t",
};

std::string RandomText(std::mt19937& random, int pieces) {
  // The distribution includes both its ends, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  for (int k = 0; k < pieces; ++k)
    text += kPieces[pick(random)];
  return text;
}

TEST(TranscodingTest, EveryEncodingComesBackByteForByteWhateverTheStretches) {
  std::mt19937 random(7);
  for (const EncodingCase& test : kEncodings) {
    for (int round = 0; round < 20; ++round) {
      const std::string bytes = InEncoding(test, RandomText(random, 60));
      // Stretches run from 1 to 9 bytes; a stretch of 1 splits every longer character and the byte
      // order mark too.
      const std::size_t stretch = 1 + random() % 9;
      StandIns standIns;
      Win1251Decoder decoder(test.encoding, &standIns);
      const std::string text = DecodeInStretches(decoder, bytes, stretch);
      Win1251Encoder encoder(test.encoding, &standIns);
      EXPECT_EQ(Encoded(encoder, text), bytes) << test.iconvName << " stretch " << stretch;
      EXPECT_EQ(decoder.faults().count, 0u);
    }
  }
}

TEST(TranscodingTest, EachCharacterIsOneWindows1251ByteAndTheOthersStandIn) {
  const std::string utf8 = "Ударе\xCC\x81ние «😀» — é";
  for (const EncodingCase& test : kEncodings) {
    StandIns standIns;
    Win1251Decoder decoder(test.encoding, &standIns);
    const std::string text = DecodeInStretches(decoder, InEncoding(test, utf8), 1000);
    // What a page cannot hold never reached the bytes; the rest is exact.
    std::string expected;
    for (std::size_t i = 0; i < utf8.size();) {
      const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
      const std::string piece(utf8.substr(i, sequence.length));
      i += static_cast<std::size_t>(sequence.length);
      // Mirrors InEncoding, which left the same characters out of the input.
      if (!Iconv("UTF-8", test.iconvName, piece).ok) continue;
      const auto win1251 = Utf8ToWin1251Exact(piece);
      expected += win1251 ? *win1251 : std::string(1, kStandInByte);
    }
    EXPECT_EQ(text, expected) << test.iconvName;
  }
}

TEST(TranscodingTest, BytesThatAreNoUtf8AreKeptAndCounted) {
  // A Windows-1251 word inside UTF-8, a lone continuation byte, and a cut sequence at the end.
  const std::string bytes = "Да \xCF\xF0\xE8\xE2\xE5\xF2 \x80 ок \xD0";
  StandIns standIns;
  Win1251Decoder decoder({TextEncoding::kUtf8, false}, &standIns);
  const std::string text = DecodeInStretches(decoder, bytes, 3);
  // Faults are counted in bytes: six from the word, the lone 0x80 and the final 0xD0. The first is
  // at offset 5, after two letters of two bytes and a space, counted over the whole input and not
  // within a stretch.
  EXPECT_EQ(decoder.faults().count, 8u);
  EXPECT_EQ(decoder.faults().firstOffset, 5u);
  EXPECT_EQ(text, "\xC4\xE0 \x98\x98\x98\x98\x98\x98 \x98 \xEE\xEA \x98");
  Win1251Encoder encoder({TextEncoding::kUtf8, false}, &standIns);
  EXPECT_EQ(Encoded(encoder, text), bytes);
}

TEST(TranscodingTest, AFileCutInsideItsByteOrderMarkIsTwoBadBytesFromTheStart) {
  StandIns standIns;
  Win1251Decoder decoder({TextEncoding::kUtf8, true}, &standIns);
  // With stretches of 1, the decoder can't know that the mark is incomplete until Finish.
  EXPECT_EQ(DecodeInStretches(decoder, "\xEF\xBB", 1), "\x98\x98");
  EXPECT_EQ(decoder.faults().count, 2u);
  EXPECT_EQ(decoder.faults().firstOffset, 0u);
}

TEST(TranscodingTest, Utf16EndsAtSubstituteAndKeepsLoneSurrogates) {
  StandIns standIns;
  Win1251Decoder decoder({TextEncoding::kUtf16Le, false}, &standIns);
  // "К" is 1A 04: a 0x1A byte that ends nothing; U+001A ends the text.
  const std::string bytes = std::string("\x1A\x04\x00\xD8\x41\x00\x1A\x00\x42\x00", 10);
  const std::string text = DecodeInStretches(decoder, bytes, 3);
  // The literal is split so that the letter A is not read as a further hex digit of the escape.
  EXPECT_EQ(text,
            "\xCA\x98"
            "A");
  EXPECT_TRUE(decoder.ended());
  // The lone surrogate is one unit but counts as two bad bytes.
  EXPECT_EQ(decoder.faults().count, 2u);
  EXPECT_EQ(decoder.faults().firstOffset, 2u);
}

TEST(TranscodingTest, PagesWriteWhatTheyLackInPlainFormsAndCountThem) {
  struct Case {
    TextEncoding encoding;
    std::string_view text;      // Windows-1251
    std::string_view expected;  // in the page
    // Counted in characters, not bytes written: the ellipsis becomes three dots and is still one
    // loss.
    std::uint64_t losses;
  };
  const Case cases[] = {
      // «Всё» — да…: KOI8-R has ё but no guillemets, dashes or ellipsis.
      {TextEncoding::kKoi8R, "\xAB\xC2\xF1\xB8\xBB \x97 \xE4\xE0\x85",
       "\"\xF7\xD3\xA3\" - \xC4\xC1...", 4},
      // cp866 has № and the no-break space; the euro sign it lacks.
      {TextEncoding::kCp866, "\xB9\xA0\x88", "\xFC\xFF?", 1},
      // Mac Cyrillic has all of «» — … №.
      {TextEncoding::kMacCyrillic, "\xAB\x97\x85\xB9\xBB", "\xC7\xD1\xC9\xDC\xC8", 0},
  };
  for (const Case& test : cases) {
    Win1251Encoder encoder({test.encoding, false}, nullptr);
    EXPECT_EQ(Encoded(encoder, test.text), test.expected);
    EXPECT_EQ(encoder.losses().count, test.losses);
  }
}

TEST(TranscodingTest, StandInsWithNothingBehindThemAreReplacementCharacters) {
  Win1251Encoder utf8({TextEncoding::kUtf8, true}, nullptr);
  EXPECT_EQ(Encoded(utf8, "a\x98"),
            "\xEF\xBB\xBF"
            "a\xEF\xBF\xBD");
  EXPECT_EQ(Encoded(utf8, "b"), "b");  // the mark only once
  Win1251Encoder page({TextEncoding::kKoi8R, false}, nullptr);
  // KOI8-R has no replacement character, so a question mark is written.
  EXPECT_EQ(Encoded(page, "\x98"), "?");
}

}  // namespace
}  // namespace kestro
