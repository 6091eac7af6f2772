#include "encoding/detection.hpp"

#include <enca.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "encoding/code_pages.hpp"
#include "encoding/utf8.hpp"

namespace kestro {
namespace {

// ---- Byte order marks and UTF-8 -------------------------------------------------------

bool StartsWith(std::string_view head, std::string_view prefix) {
  return head.substr(0, prefix.size()) == prefix;
}

// A UTF-16 text holds a byte below 0x09 within its first characters (the high half of every
// Latin letter, digit and line end; the 0x04 of every Cyrillic letter), which a single-byte
// text never does: that keeps a Windows-1251 text starting with "яю" out of UTF-16.
bool LooksLikeUtf16(std::string_view afterMark) {
  const std::string_view start = afterMark.substr(0, 512);
  if (start.empty()) return true;
  for (const char c : start) {
    if (static_cast<unsigned char>(c) < 0x09) return true;
  }
  return false;
}

// UTF-16 without a byte order mark: most code units of Russian text have a high byte of 0x00
// (ASCII, line ends) or 0x04 (Cyrillic), a few 0x20-0x21 (punctuation, №), and a low byte
// that is seldom 0x00. The high bytes sit at the odd places in LE and at the even ones in BE. Only
// a text of some length counts: a few NUL bytes in a short Windows-1251 file ("a\0b\0") are no
// UTF-16.
std::optional<TextEncoding> Utf16WithoutMark(std::string_view head) {
  constexpr std::size_t kLeastUnits = 16;
  const std::string_view start = head.substr(0, 4096);
  std::size_t zeros[2] = {0, 0};
  std::size_t highLike[2] = {0, 0};
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto b = static_cast<unsigned char>(start[i]);
    zeros[i % 2] += b == 0x00 ? 1 : 0;
    highLike[i % 2] += (b == 0x00 || b == 0x04) ? 1 : 0;
  }
  const std::size_t units = start.size() / 2;
  if (units < kLeastUnits) return std::nullopt;
  const auto highSide = [&](int side) {
    const int other = 1 - side;
    // The low side has < 5 % NUL bytes; the high side's are NUL (ASCII) or 0x04 (Cyrillic) in
    // all but the few of punctuation (— … « » have 0x20 or 0x00).
    if (20 * zeros[side] < units || 20 * zeros[other] > units) return false;
    return 20 * highLike[side] >= 17 * units;
  };
  if (highSide(1)) return TextEncoding::kUtf16Le;
  if (highSide(0)) return TextEncoding::kUtf16Be;
  return std::nullopt;
}

enum class Utf8Verdict { kNotUtf8, kNoMultiByte, kUtf8 };

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The second byte of a two-byte sequence that, read as Windows-1251, is what follows a
// capital in real text: … « » – — “ ” „ ‘ ’ ‚ № ° · • ™ ‹ › no-break space, Ё and ё. A
// Windows-1251 text that reads as UTF-8 at all holds nothing else ("Я…", "Р»", "ЕЁ").
constexpr bool AfterCapitalIn1251(unsigned char b) {
  switch (b) {
    case 0x82:
    case 0x84:
    case 0x85:
    case 0x8B:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97:
    case 0x99:
    case 0x9B:
    case 0xA0:
    case 0xA8:
    case 0xAB:
    case 0xB0:
    case 0xB7:
    case 0xB8:
    case 0xB9:
    case 0xBB:
      return true;
    default:
      return false;
  }
}

constexpr bool IsRussianLetter(int codePoint) {
  return (codePoint >= 0x410 && codePoint <= 0x44F) || codePoint == 0x401 || codePoint == 0x451;
}

// Characters that Russian subtitles do not hold: C1 controls, and the Arabic, Syriac, Thaana
// and NKo blocks, where Windows-1251 capitals before punctuation decode ("Я…" is U+07C5).
constexpr bool IsImplausible(int codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || (codePoint >= 0x600 && codePoint <= 0x7FF);
}

// Whether `head` is UTF-8 holding multi-byte sequences that a Windows-1251 text would not
// (see AfterCapitalIn1251), or two Russian letters in a row. Bad bytes are allowed when there
// are many good sequences and the bad bytes are under 1 % of them; a sequence cut by the end
// counts as good unless `whole`, and as one bad byte if it is.
Utf8Verdict CheckUtf8(std::string_view head, bool whole) {
  constexpr std::size_t kManySequences = 16;
  const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
  const std::size_t size = head.size();
  std::size_t i = 0;
  std::size_t sequences = 0;
  std::size_t badBytes = 0;
  bool strong = false;
  bool russianBefore = false;  // the last sequence, just before this one, was a Russian letter
  while (i < size) {
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & kHighBits) == 0) {
        russianBefore = false;
        i += 8;
        continue;
      }
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      russianBefore = false;
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8Sequence(head.substr(i));
    const bool cut = sequence.length < 0;
    const bool good = sequence.length > 0;
    const auto length = static_cast<std::size_t>(good ? sequence.length : 0);
    const int codePoint = sequence.codePoint;
    if (cut) {
      if (whole) ++badBytes;
      break;
    }
    if (!good) {
      ++badBytes;
      // Stop as soon as the bad bytes outnumber the good sequences, or exceed what the rest
      // of the head could make up for: a single-byte text is told in a few hundred bytes.
      if ((badBytes >= 16 && badBytes > sequences) || 100 * badBytes >= sequences + (size - i) / 2)
        return Utf8Verdict::kNotUtf8;
      russianBefore = false;
      ++i;
      continue;
    }
    ++sequences;
    const bool russian = IsRussianLetter(codePoint);
    if (russian && russianBefore) strong = true;
    if (!IsImplausible(codePoint)) {
      if (length == 2 && !AfterCapitalIn1251(bytes[i + 1])) strong = true;
      if (length == 3 && codePoint >= 0x2000 && (codePoint < 0xE000 || codePoint > 0xF8FF))
        strong = true;
      if (length == 4) strong = true;
    }
    russianBefore = russian;
    i += length;
  }
  if (badBytes > 0) {
    if (sequences >= kManySequences && 100 * badBytes < sequences && strong)
      return Utf8Verdict::kUtf8;
    return Utf8Verdict::kNotUtf8;
  }
  if (sequences == 0) return Utf8Verdict::kNoMultiByte;
  return strong ? Utf8Verdict::kUtf8 : Utf8Verdict::kNotUtf8;
}

// ---- How Russian a single-byte reading looks -------------------------------------------
//
// Each page's reading of the text is scored as a log-likelihood (in eighths of a nat) under
// a small model of Russian: letter pairs with word starts and ends, letter case by the place
// in the word and the sentence, punctuation by the side on which it touches words, and a
// heavy cost for what Russian text does not hold (box drawing, Serbian letters, math signs).
// The pages put the same letters at different bytes, so the true page reads far better than
// the others as soon as a few words are in.

// log P(letter | letter before) in eighths of a nat, counted over 1.7 million letters of
// Russian prose with ё read as е. Row and column 0 stand for "outside a word": row 0 gives
// the first letter of a word, column 0 its end.
// clang-format off
constexpr std::int8_t kLetterPairs[33][33] = {
    /* _ */ {-120,  -31,  -28,  -19,  -39,  -22,  -41,  -51,  -26,  -21,  -66,  -23,  -38,  -30,  -18,  -22,  -16,
             -26,  -18,  -28,  -26,  -28,  -46,  -44,  -35,  -44,  -69, -105,  -67, -105,  -35,  -60,  -42},
    /* а */ { -14,  -59,  -31,  -25,  -35,  -30,  -28,  -36,  -23,  -53,  -24,  -28,  -21,  -27,  -17,  -64,  -29,
             -24,  -28,  -18,  -46,  -52,  -41,  -33,  -30,  -44,  -45, -101, -101, -101,  -79,  -39,  -28},
    /* б */ { -33,  -19,  -56,  -60,  -69,  -43,  -23,  -74,  -56,  -25,  -87,  -20,  -16,  -59,  -27,  -17,  -64,
             -18,  -38,  -63,  -20,  -69,  -35,  -32,  -66,  -74,  -27,  -26,  -19,  -64,  -65,  -74,  -43},
    /* в */ { -14,  -14,  -95,  -39,  -69,  -50,  -17,  -95,  -58,  -23,  -95,  -28,  -24,  -40,  -26,  -16,  -44,
             -30,  -32,  -37,  -29,  -95,  -40,  -95,  -86,  -49,  -50,  -95,  -19,  -54,  -82,  -82,  -46},
    /* г */ { -21,  -21,  -52,  -45,  -35,  -32,  -24,  -84,  -84,  -19,  -84,  -58,  -28,  -34,  -24,   -8,  -66,
             -16,  -46,  -57,  -20,  -71,  -56,  -71,  -53,  -84,  -84,  -84,  -63,  -84,  -63,  -66,  -71},
    /* д */ { -25,  -12,  -71,  -35,  -51,  -30,  -13,  -38,  -52,  -21,  -93,  -35,  -18,  -47,  -25,  -17,  -35,
             -29,  -33,  -54,  -26,  -72,  -49,  -56,  -51,  -48,  -93,  -93,  -36,  -59,  -70,  -62,  -47},
    /* е */ { -12,  -51,  -42,  -30,  -32,  -26,  -39,  -34,  -36,  -41,  -32,  -26,  -23,  -24,  -14,  -38,  -36,
             -17,  -24,  -19,  -55,  -54,  -49,  -41,  -40,  -42,  -37, -101, -101, -101,  -72,  -60,  -58},
    /* ж */ { -41,  -21,  -39,  -70,  -70,  -19,   -9,  -82,  -82,  -10,  -82,  -34,  -67,  -52,  -13,  -44,  -58,
             -70,  -47,  -67,  -33,  -82,  -82,  -82,  -82,  -62,  -82,  -82,  -82,  -61,  -67,  -82,  -82},
    /* з */ { -22,  -10,  -42,  -24,  -66,  -21,  -34,  -61,  -60,  -28,  -89,  -37,  -42,  -19,  -19,  -16,  -76,
             -34,  -46,  -76,  -25,  -89,  -89,  -53,  -62,  -89,  -89,  -80,  -26,  -65,  -89,  -76,  -29},
    /* и */ { -14,  -37,  -30,  -28,  -36,  -33,  -21,  -51,  -26,  -27,  -27,  -28,  -28,  -21,  -23,  -43,  -34,
             -26,  -20,  -20,  -67,  -35,  -39,  -33,  -32,  -39,  -56, -100, -100, -100, -100,  -34,  -22},
    /* й */ {  -4,  -65,  -61,  -55,  -63,  -31,  -47,  -87,  -61,  -56,  -87,  -38,  -13,  -46,  -37,  -40,  -63,
             -53,  -23,  -22,  -71,  -64,  -74,  -55,  -47,  -52,  -87,  -87,  -64,  -87,  -87,  -64,  -58},
    /* к */ { -20,  -10,  -58,  -47,  -74,  -71,  -26,  -49,  -64,  -17,  -93,  -56,  -22,  -61,  -39,  -13,  -68,
             -26,  -25,  -25,  -26,  -76,  -59,  -27,  -81,  -61,  -93,  -93,  -73,  -70,  -49,  -68,  -81},
    /* л */ { -23,  -19,  -38,  -66,  -50,  -62,  -17,  -32,  -78,  -15,  -95,  -38,  -43,  -60,  -30,  -15,  -68,
             -95,  -45,  -60,  -31,  -63,  -75,  -95,  -37,  -95,  -86,  -95,  -36,  -14,  -74,  -26,  -18},
    /* м */ { -15,  -17,  -40,  -26,  -68,  -65,   -9,  -92,  -92,  -23,  -92,  -49,  -48,  -30,  -32,  -16,  -33,
             -76,  -45,  -76,  -31,  -74,  -71,  -71,  -76,  -69,  -92,  -92,  -24,  -70,  -66,  -73,  -24},
    /* н */ { -26,  -17,  -74,  -56,  -43,  -29,  -13,  -78,  -47,  -14,  -99,  -38,  -69,  -74,  -22,  -15,  -79,
             -76,  -32,  -26,  -33,  -39,  -57,  -48,  -51,  -62,  -99,  -99,  -19,  -44,  -91,  -53,  -36},
    /* о */ { -17,  -62,  -24,  -17,  -25,  -22,  -30,  -28,  -29,  -41,  -28,  -25,  -18,  -24,  -27,  -40,  -26,
             -23,  -22,  -24,  -61,  -58,  -47,  -42,  -33,  -32,  -54, -101, -101, -101,  -63,  -77,  -44},
    /* п */ { -31,  -18,  -78,  -74,  -93,  -84,  -18,  -93,  -80,  -22,  -93,  -46,  -34,  -76,  -45,   -9,  -38,
             -11,  -47,  -45,  -23,  -80,  -70,  -45,  -78,  -70,  -93,  -93,  -39,  -54,  -80,  -63,  -46},
    /* р */ { -24,  -11,  -55,  -33,  -36,  -48,  -13,  -30,  -64,  -20,  -97,  -40,  -53,  -31,  -28,  -14,  -49,
             -39,  -32,  -31,  -25,  -56,  -37,  -61,  -61,  -39,  -73,  -97,  -28,  -53,  -75,  -73,  -38},
    /* с */ { -23,  -29,  -41,  -40,  -55,  -49,  -25,  -47,  -96,  -21,  -96,  -20,  -22,  -37,  -40,  -20,  -22,
             -41,  -28,  -11,  -29,  -61,  -41,  -54,  -45,  -42,  -96,  -74,  -35,  -25,  -81,  -65,  -21},
    /* т */ { -17,  -17,  -57,  -26,  -80,  -58,  -19,  -98,  -59,  -19,  -98,  -30,  -46,  -48,  -27,  -17,  -49,
             -19,  -22,  -61,  -32,  -61,  -66,  -98,  -46,  -85,  -85,  -98,  -33,  -15,  -70,  -67,  -55},
    /* у */ { -18,  -40,  -32,  -41,  -33,  -17,  -21,  -28,  -34,  -54,  -35,  -22,  -28,  -23,  -27,  -57,  -23,
             -25,  -18,  -22,  -70,  -39,  -51,  -62,  -29,  -42,  -27,  -90,  -90,  -90,  -50,  -24,  -55},
    /* ф */ { -42,   -6,  -81,  -81,  -57,  -81,  -28,  -81,  -81,  -14,  -65,  -68,  -27,  -53,  -55,  -14,  -72,
             -25,  -50,  -37,  -21,  -34,  -68,  -81,  -81,  -81,  -81,  -81,  -60,  -51,  -72,  -81,  -72},
    /* х */ {  -5,  -28,  -57,  -34,  -79,  -66,  -26,  -79,  -79,  -20,  -79,  -70,  -56,  -48,  -35,  -12,  -70,
             -23,  -40,  -52,  -40,  -57,  -57,  -79,  -79,  -66,  -79,  -79,  -66,  -64,  -48,  -79,  -66},
    /* ц */ { -23,  -20,  -62,  -33,  -59,  -67,  -14,  -80,  -64,   -5,  -80,  -32,  -67,  -80,  -71,  -32,  -39,
             -80,  -51,  -67,  -31,  -80,  -62,  -61,  -80,  -80,  -80,  -80,  -23,  -80,  -80,  -67,  -80},
    /* ч */ { -27,  -14,  -84,  -71,  -84,  -71,   -8,  -57,  -84,  -12,  -84,  -27,  -44,  -62,  -18,  -39,  -69,
             -61,  -55,  -21,  -42,  -84,  -67,  -84,  -62,  -52,  -84,  -84,  -84,  -44,  -84,  -84,  -84},
    /* ш */ { -28,  -19,  -70,  -43,  -78,  -78,  -12,  -78,  -78,   -7,  -78,  -20,  -33,  -56,  -25,  -31,  -66,
             -34,  -38,  -37,  -39,  -78,  -78,  -78,  -66,  -78,  -78,  -78,  -66,  -45,  -78,  -78,  -61},
    /* щ */ { -47,  -19,  -76,  -76,  -76,  -76,   -4,  -76,  -76,  -11,  -76,  -76,  -76,  -76,  -53,  -76,  -76,
             -76,  -76,  -76,  -35,  -76,  -76,  -76,  -76,  -76,  -76,  -76,  -76,  -29,  -76,  -76,  -76},
    /* ъ */ { -61,  -61,  -61,  -61,  -61,  -61,   -1,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,
             -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -61,  -21},
    /* ы */ { -12,  -89,  -34,  -21,  -50,  -35,  -18,  -55,  -36,  -89,  -13,  -31,  -26,  -25,  -56,  -89,  -28,
             -29,  -40,  -21,  -89,  -89,  -18,  -73,  -36,  -37,  -68,  -89,  -89,  -89,  -76,  -89,  -62},
    /* ь */ {  -4,  -89,  -56,  -60,  -57,  -59,  -46,  -89,  -16,  -63,  -89,  -26,  -89,  -48,  -18,  -54,  -64,
             -73,  -27,  -32,  -89,  -63,  -89,  -44,  -63,  -32,  -73,  -89,  -89,  -89,  -89,  -35,  -43},
    /* э */ { -37,  -71,  -55,  -43,  -40,  -46,  -71,  -71,  -50,  -58,  -40,  -19,  -11,  -34,  -30,  -71,  -40,
             -32,  -31,   -6,  -53,  -32,  -52,  -58,  -71,  -25,  -71,  -71,  -71,  -71,  -71,  -71,  -71},
    /* ю */ {  -8,  -66,  -38,  -79,  -61,  -47,  -79,  -37,  -54,  -61,  -61,  -49,  -58,  -52,  -42,  -66,  -58,
             -39,  -46,  -17,  -79,  -66,  -79,  -66,  -10,  -79,  -14,  -79,  -79,  -79,  -63,  -43,  -79},
    /* я */ {  -2,  -77,  -61,  -31,  -61,  -36,  -26,  -63,  -31,  -89,  -57,  -59,  -52,  -35,  -31,  -70,  -57,
             -41,  -46,  -25,  -67,  -77,  -41,  -42,  -54,  -81,  -42,  -89,  -89,  -89,  -67,  -35,  -37},
};
// clang-format on

// What a byte reads as in one page: a Russian letter (bits 0-4 а..я, kCapital, kYo for ё and
// Ё), or kNotLetter + a Symbol.
using Reading = std::uint8_t;
constexpr Reading kCapital = 0x20;
constexpr Reading kYo = 0x40;
constexpr Reading kNotLetter = 0x80;

enum Symbol : std::uint8_t {
  kBlank,    // space, tab, CR, ASCII quotes, brackets, hyphen: keep the place of a word
  kLineEnd,  // LF
  kStop,     // . ! ?
  kComma,    // , ; :
  kLatin,    // ASCII letter
  kDigit,
  kOpening,   // « „ “ ‘: may touch a word on its right
  kClosing,   // » ” ’: may touch a word on its left
  kEllipsis,  // …: may touch a word on its left
  kDash,      // — –: touches no word
  kNumero,    // №
  kNeutral,   // no-break space, degree sign, middle dot
  kUncommon,  // Ukrainian and Belarusian letters
  kForeign,   // anything else above 0x7F
};

// The cost of a symbol above 0x7F: how rare it is in Russian subtitles.
constexpr std::int8_t SymbolCost(int codePoint) {
  switch (codePoint) {
    case 0x00AB:  // « »
    case 0x00BB:
    case 0x2014:  // —
      return -40;
    case 0x2013:  // –
    case 0x2026:  // …
      return -48;
    case 0x201C:  // “ ”
    case 0x201D:
    case 0x2116:  // №
    case 0x00A0:  // no-break space
      return -56;
    case 0x201E:  // „
    case 0x2019:  // ’
    case 0x00B0:  // °
    case 0x00B7:  // ·
      return -64;
    case 0x2018:  // ‘
      return -72;
    default:
      return -80;  // the uncommon letters; foreign symbols cost more, below
  }
}

constexpr int kForeignCost = -112;
constexpr int kControlCost = -128;   // C1 controls (0x80-0x9F of ISO-8859-5): never in text
constexpr int kMisplacedCost = -64;  // punctuation touching a word on the wrong side
constexpr int kYoCost = -20;         // ё is written for е in a small share of words

// Where a word starts: the case of its first letter depends on it.
enum Place : std::uint8_t { kSentenceStart, kLineStart, kInSentence };
// The case of the letters after the first depends on the word so far.
enum WordCase : std::uint8_t { kFirst, kOneCapital, kCapitals, kSmall };

// Cost of a small and of a capital first letter, by place. A capital never costs more than a
// small letter: in one page's reading a text of capitals is another page's text of small
// letters ("ХА-ХА" in Windows-1251 is "ую-ую" in KOI8-R), and subtitles are often written
// in capitals only. The letter pairs, read case-folded, tell those readings apart.
constexpr int kFirstCaseCost[3][2] = {{-15, -1}, {-10, -3}, {-1, -1}};
// Cost of a small and of a capital letter after the first: Иван and ИВАН, not ИВан or иВан.
// Only what real text never does costs much; ИВАН costs no more than иван.
constexpr int kCaseCost[4][2] = {{0, 0}, {-1, 0}, {-48, 0}, {0, -56}};
constexpr WordCase kNextCase[4][2] = {
    {kSmall, kOneCapital}, {kSmall, kCapitals}, {kSmall, kCapitals}, {kSmall, kSmall}};

constexpr Reading ReadAscii(int b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return kNotLetter | kLatin;
  if (b >= '0' && b <= '9') return kNotLetter | kDigit;
  switch (b) {
    case '\n':
      return kNotLetter | kLineEnd;
    case '.':
    case '!':
    case '?':
      return kNotLetter | kStop;
    case ',':
    case ';':
    case ':':
      return kNotLetter | kComma;
    default:
      return kNotLetter | kBlank;
  }
}

constexpr Reading ReadCodePoint(int codePoint) {
  if (codePoint >= 0x430 && codePoint <= 0x44F) return static_cast<Reading>(codePoint - 0x430);
  if (codePoint >= 0x410 && codePoint <= 0x42F)
    return static_cast<Reading>((codePoint - 0x410) | kCapital);
  if (codePoint == 0x451) return static_cast<Reading>(5 | kYo);
  if (codePoint == 0x401) return static_cast<Reading>(5 | kYo | kCapital);
  switch (codePoint) {
    case 0x00AB:
    case 0x201E:
    case 0x201C:
    case 0x2018:
      return kNotLetter | kOpening;
    case 0x00BB:
    case 0x201D:
    case 0x2019:
      return kNotLetter | kClosing;
    case 0x2026:
      return kNotLetter | kEllipsis;
    case 0x2014:
    case 0x2013:
      return kNotLetter | kDash;
    case 0x2116:
      return kNotLetter | kNumero;
    case 0x00A0:
    case 0x00B0:
    case 0x00B7:
      return kNotLetter | kNeutral;
    case 0x0404:  // Є є І і Ї ї Ґ ґ Ў ў
    case 0x0454:
    case 0x0406:
    case 0x0456:
    case 0x0407:
    case 0x0457:
    case 0x0490:
    case 0x0491:
    case 0x040E:
    case 0x045E:
      return kNotLetter | kUncommon;
    default:
      return kNotLetter | kForeign;
  }
}

// Per page and byte: the reading, and the cost of a symbol.
struct PageTable {
  std::array<Reading, 256> reading{};
  std::array<std::int8_t, 256> cost{};
};

constexpr std::array<PageTable, kCyrillicCodePageCount> MakePageTables() {
  std::array<PageTable, kCyrillicCodePageCount> tables{};
  for (int page = 0; page < kCyrillicCodePageCount; ++page) {
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        tables[page].reading[b] = ReadAscii(b);
        continue;
      }
      const int codePoint = kCodePageUpperHalves[page][b - 0x80];
      const Reading reading = ReadCodePoint(codePoint);
      tables[page].reading[b] = reading;
      if (reading & kNotLetter)
        tables[page].cost[b] = codePoint >= 0x80 && codePoint <= 0x9F ? kControlCost
                               : (reading & 0x7F) == kForeign         ? kForeignCost
                                                                      : SymbolCost(codePoint);
    }
  }
  return tables;
}

constexpr std::array<PageTable, kCyrillicCodePageCount> kPageTables = MakePageTables();

// The running score of one page's reading.
class ReadingScore {
 public:
  [[nodiscard]] int score() const { return score_; }

  void Add(const PageTable& table, unsigned char b) {
    const Reading reading = table.reading[b];
    if (!(reading & kNotLetter)) {
      AddLetter(reading);
      return;
    }
    const bool afterWord = letterBefore_ != 0;
    if (afterWord) {
      score_ += kLetterPairs[letterBefore_][0];
      letterBefore_ = 0;
    }
    const auto symbol = static_cast<Symbol>(reading & 0x7F);
    score_ += table.cost[b];
    switch (symbol) {
      case kBlank:
        break;
      case kLineEnd:
        if (place_ == kInSentence) place_ = kLineStart;
        break;
      case kStop:
        place_ = kSentenceStart;
        break;
      case kComma:
      case kLatin:
      case kDigit:
      case kNumero:
      case kUncommon:
      case kForeign:
        place_ = kInSentence;
        break;
      case kOpening:
      case kDash:
        if (afterWord) score_ += kMisplacedCost;
        break;
      case kClosing:
      case kNeutral:
        break;
      case kEllipsis:
        place_ = kLineStart;  // either a pause inside a sentence or its end
        break;
    }
    // Closing marks, dashes, ellipses and the numero sign do not run into a word after them.
    wordMayNotFollow_ =
        symbol == kClosing || symbol == kEllipsis || symbol == kDash || symbol == kNumero;
  }

  void Finish() {
    if (letterBefore_ != 0) score_ += kLetterPairs[letterBefore_][0];
    letterBefore_ = 0;
  }

 private:
  void AddLetter(Reading reading) {
    const int letter = (reading & 0x1F) + 1;
    const int capital = (reading & kCapital) ? 1 : 0;
    score_ += kLetterPairs[letterBefore_][letter];
    if (reading & kYo) score_ += kYoCost;
    if (letterBefore_ == 0) {
      score_ += kFirstCaseCost[place_][capital];
      if (wordMayNotFollow_) score_ += kMisplacedCost;
      place_ = kInSentence;
      wordCase_ = capital ? kOneCapital : kSmall;
    } else {
      score_ += kCaseCost[wordCase_][capital];
      wordCase_ = kNextCase[wordCase_][capital];
    }
    letterBefore_ = letter;
  }

  int score_ = 0;
  int letterBefore_ = 0;  // row of kLetterPairs: 0 outside a word
  WordCase wordCase_ = kFirst;
  Place place_ = kSentenceStart;
  bool wordMayNotFollow_ = false;
};

struct PageScores {
  std::array<int, kCyrillicCodePageCount> score{};
  int bytesRead = 0;  // bytes above 0x7F that the scores rest on
};

constexpr int kWin1251 = static_cast<int>(CyrillicCodePage::kWin1251);

// The lead of one reading over another that counts as evidence: e^8 to one.
constexpr int kWin1251Margin = 64;
// A lead at which reading further changes nothing.
constexpr int kSettledLead = 8 * kWin1251Margin;
constexpr std::size_t kChunkSize = 2048;

// The page whose reading scores best (Windows-1251 on a tie), and its lead over the next.
struct Ranking {
  int best = kWin1251;
  int lead = 0;
};

Ranking Rank(const std::array<int, kCyrillicCodePageCount>& scores) {
  Ranking ranking;
  int second = -1;
  for (int page = 0; page < kCyrillicCodePageCount; ++page) {
    if (page == ranking.best) continue;
    if (scores[page] > scores[ranking.best]) {
      second = ranking.best;
      ranking.best = page;
    } else if (second < 0 || scores[page] > scores[second]) {
      second = page;
    }
  }
  ranking.lead = scores[ranking.best] - scores[second];
  return ranking;
}

// The end of the run of ASCII bytes that starts at `i`.
std::size_t AsciiRunEnd(const unsigned char* bytes, std::size_t i, std::size_t size) {
  while (i + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < size && bytes[i] < 0x80)
    ++i;
  return i;
}

// Copies `chunk` into `out` with every run of ASCII bytes cut to its first byte and at most
// two stand-ins for the rest, and returns the length. After the first byte of a run, which
// ends a word, ASCII bytes cost nothing: they only move the place of the next word, by the
// last stop, comma, digit or letter and the line ends after it. The stand-ins do the same.
// On text that is mostly ASCII this saves nearly all the scoring.
std::size_t ShortenAsciiRuns(std::string_view chunk, unsigned char* out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
  const std::size_t size = chunk.size();
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < size) {
    const unsigned char first = bytes[i++];
    out[length++] = first;
    if (first >= 0x80) continue;
    const std::size_t end = AsciiRunEnd(bytes, i, size);
    if (end - i <= 2) {
      while (i < end)
        out[length++] = bytes[i++];
      continue;
    }
    bool lineEnd = false;
    Symbol last = kBlank;  // the last symbol that sets the place outright
    for (std::size_t k = end; k > i && last == kBlank;) {
      const auto symbol = static_cast<Symbol>(ReadAscii(bytes[--k]) & 0x7F);
      if (symbol == kLineEnd)
        lineEnd = true;
      else if (symbol != kBlank)
        last = symbol;
    }
    std::string_view standIns;
    if (last == kStop)
      standIns = ".";
    else if (last != kBlank)
      standIns = lineEnd ? ",\n" : ",";
    else
      standIns = lineEnd ? "\n" : " ";
    for (const char c : standIns)
      out[length++] = static_cast<unsigned char>(c);
    i = end;
  }
  return length;
}

// The score of a page that has fallen so far behind that it is no longer read.
constexpr int kFarBehind = std::numeric_limits<int>::min() / 4;

// Scores every page's reading of `head`. Stops early once one page leads by far, and stops
// reading a page that has fallen far behind.
PageScores ScorePages(std::string_view head) {
  std::array<ReadingScore, kCyrillicCodePageCount> readings{};
  std::array<bool, kCyrillicCodePageCount> behind{};
  std::array<unsigned char, kChunkSize> shortened;
  PageScores scores;
  for (std::size_t start = 0; start < head.size(); start += kChunkSize) {
    const std::string_view chunk = head.substr(start, kChunkSize);
    const std::size_t length = ShortenAsciiRuns(chunk, shortened.data());
    for (std::size_t i = 0; i < length; ++i)
      scores.bytesRead += shortened[i] >> 7;
    for (int page = 0; page < kCyrillicCodePageCount; ++page) {
      if (behind[page]) continue;
      const PageTable& table = kPageTables[page];
      ReadingScore& reading = readings[page];
      for (std::size_t i = 0; i < length; ++i)
        reading.Add(table, shortened[i]);
      scores.score[page] = reading.score();
    }
    const Ranking ranking = Rank(scores.score);
    if (ranking.lead >= kSettledLead) break;
    for (int page = 0; page < kCyrillicCodePageCount; ++page) {
      if (scores.score[page] + kSettledLead > scores.score[ranking.best]) continue;
      behind[page] = true;
      scores.score[page] = kFarBehind;
    }
  }
  for (int page = 0; page < kCyrillicCodePageCount; ++page) {
    if (behind[page]) continue;
    readings[page].Finish();
    scores.score[page] = readings[page].score();
  }
  return scores;
}

constexpr TextEncoding kPageEncodings[kCyrillicCodePageCount] = {
    TextEncoding::kCp866, TextEncoding::kIso8859_5, TextEncoding::kKoi8R,
    TextEncoding::kMacCyrillic, TextEncoding::kWin1251};

// ---- A second opinion ------------------------------------------------------------------
//
// Where the scores leave a page close to Windows-1251, enca's Russian analyser decides: a
// different model of the same pages, fast, and right on single words more often than not.
// It never names a page on its own; it only confirms the scores' best page.

// enca's analysers are used one per thread, and every call into the library is serialized:
// it keeps state of its own beyond the analyser (analyses on several threads at once give
// wrong answers).
std::mutex encaCalls;

struct EncaDeleter {
  void operator()(EncaAnalyser analyser) const {
    const std::lock_guard lock(encaCalls);
    enca_analyser_free(analyser);
  }
};
using EncaAnalyserPtr = std::unique_ptr<std::remove_pointer_t<EncaAnalyser>, EncaDeleter>;

std::optional<int> EncaGuess(std::string_view head) {
  thread_local const EncaAnalyserPtr analyser = [] {
    const std::lock_guard lock(encaCalls);
    EncaAnalyser a = enca_analyser_alloc("ru");
    if (a != nullptr) {
      // Its best guess even on a few letters: the scores have already weighed the evidence.
      enca_set_multibyte(a, 0);
      enca_set_interpreted_surfaces(a, 0);
      enca_set_ambiguity(a, 1);
      enca_set_filtering(a, 0);
      enca_set_garbage_test(a, 0);
      enca_set_termination_strictness(a, 0);
      enca_set_significant(a, 1);
      enca_set_threshold(a, 1.0);
    }
    return EncaAnalyserPtr(a);
  }();
  if (!analyser || head.empty()) return std::nullopt;
  const std::lock_guard lock(encaCalls);
  const EncaEncoding encoding = enca_analyse_const(
      analyser.get(), reinterpret_cast<const unsigned char*>(head.data()), head.size());
  if (encoding.charset == ENCA_CS_UNKNOWN) return std::nullopt;
  const std::string_view name = enca_charset_name(encoding.charset, ENCA_NAME_STYLE_ENCA);
  constexpr std::string_view kEncaNames[kCyrillicCodePageCount] = {"IBM866", "ISO-8859-5", "KOI8-R",
                                                                   "maccyr", "CP1251"};
  for (int page = 0; page < kCyrillicCodePageCount; ++page) {
    if (name == kEncaNames[page]) return page;
  }
  return std::nullopt;  // UTF-8 or a page of another language: no opinion
}

// Bytes above 0x7F that must have been read before another page than Windows-1251 is named:
// on fewer, a text of capitals in one page reads as well as small letters in another.
constexpr int kLeastBytesForAnotherPage = 24;

// The lead over the Windows-1251 reading that names another page on the scores alone, and
// the lead of Windows-1251 that makes it more than the fallback: kWin1251Margin on much
// text, growing as the evidence gets thin (three times as much on 24 bytes), where one odd
// letter weighs as much as a text.
int RequiredLead(int bytesRead) {
  return kWin1251Margin + kWin1251Margin * 48 / std::max(bytesRead, 1);
}

Detection DetectCodePage(std::string_view head) {
  const PageScores scores = ScorePages(head);
  const Ranking ranking = Rank(scores.score);
  const int required = RequiredLead(scores.bytesRead);
  const Detection win1251{{TextEncoding::kWin1251, false}, EncodingEvidence::kFallback};
  const Detection best{{kPageEncodings[ranking.best], false}, EncodingEvidence::kCodePage};
  if (ranking.best == kWin1251) return ranking.lead >= required ? best : win1251;
  if (scores.bytesRead < kLeastBytesForAnotherPage) return win1251;
  const int lead = scores.score[ranking.best] - scores.score[kWin1251];
  if (lead >= required) return best;
  // From half the lead, another page needs enca's word for it.
  if (2 * lead >= required && EncaGuess(head) == ranking.best) return best;
  return win1251;
}

}  // namespace

Detection DetectEncoding(std::string_view head, bool whole) {
  if (StartsWith(head, "\xEF\xBB\xBF"))
    return {{TextEncoding::kUtf8, true}, EncodingEvidence::kByteOrderMark};
  if (StartsWith(head, "\xFF\xFE") && LooksLikeUtf16(head.substr(2)))
    return {{TextEncoding::kUtf16Le, true}, EncodingEvidence::kByteOrderMark};
  if (StartsWith(head, "\xFE\xFF") && LooksLikeUtf16(head.substr(2)))
    return {{TextEncoding::kUtf16Be, true}, EncodingEvidence::kByteOrderMark};
  const bool hasNul = head.find('\0') != std::string_view::npos;
  if (hasNul) {
    if (const auto utf16 = Utf16WithoutMark(head))
      return {{*utf16, false}, EncodingEvidence::kCodePage};
  }
  switch (CheckUtf8(head, whole)) {
    case Utf8Verdict::kUtf8:
      return {{TextEncoding::kUtf8, false}, EncodingEvidence::kUtf8};
    case Utf8Verdict::kNoMultiByte: {
      bool ascii = !hasNul;
      for (const char c : head)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      if (ascii) return {{TextEncoding::kWin1251, false}, EncodingEvidence::kAsciiOnly};
      break;
    }
    case Utf8Verdict::kNotUtf8:
      break;
  }
  return DetectCodePage(head);
}

FileEncoding ResolveEncoding(EncodingChoice choice, std::string_view head, bool whole) {
  switch (choice) {
    case EncodingChoice::kAuto:
      return DetectEncoding(head, whole).encoding;
    case EncodingChoice::kWin1251:
      return {TextEncoding::kWin1251, false};
    case EncodingChoice::kUtf8:
      return {TextEncoding::kUtf8, StartsWith(head, "\xEF\xBB\xBF")};
    case EncodingChoice::kUtf16:
      if (StartsWith(head, "\xFE\xFF")) return {TextEncoding::kUtf16Be, true};
      return {TextEncoding::kUtf16Le, StartsWith(head, "\xFF\xFE")};
    case EncodingChoice::kKoi8R:
      return {TextEncoding::kKoi8R, false};
    case EncodingChoice::kCp866:
      return {TextEncoding::kCp866, false};
    case EncodingChoice::kIso8859_5:
      return {TextEncoding::kIso8859_5, false};
    case EncodingChoice::kMacCyrillic:
      return {TextEncoding::kMacCyrillic, false};
  }
  return {};
}

}  // namespace kestro
