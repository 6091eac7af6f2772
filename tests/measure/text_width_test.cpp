/*
 * Checks the pixel widths measured for Windows-1251 label text. TextWidthTest holds the callable
 * from MakeTextWidthMeasure against Qt's own metrics for the same font, while LabelWidthTableTest
 * holds the table's result against MeasureLabelWidth for captions, edge cases, byte pairs and
 * random texts. Order matters in both fixtures: a first measurement in SetUp has to come before a
 * QFont or a LabelWidthTable is made.
 */
#include "measure/text_width.hpp"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/cp1251.hpp"

namespace kestro {
namespace {

using test_support::Cp1251;
using namespace std::string_view_literals;

class TextWidthTest : public ::testing::Test {
 protected:
  // The first measurement starts the offscreen application that QFont needs too.
  void SetUp() override { (void)measure(" "); }

  int Width(std::string_view win1251) { return measure(win1251); }

  // Built with the fixture, before SetUp runs, so each test measures with an instance of its own.
  TextWidthMeasure measure = MakeTextWidthMeasure();
};

TEST_F(TextWidthTest, UsesTheWindowFontAndAgreesWithItself) {
  const int first = Width("Hello, world");
  // A rough floor for twelve characters: the equalities below would also hold if every measurement
  // came back as zero.
  EXPECT_GT(first, 40);
  EXPECT_EQ(Width("Hello, world"), first);
  EXPECT_EQ(MeasureLabelWidth("Hello, world"), first);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  // Qt silently substitutes another family when the requested one is missing. QFontInfo tells
  // which font is really in use, so a missing font shows up here and not just as an odd width.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Hello, world")), first);
}

TEST_F(TextWidthTest, AmpersandsFollowTheLabelRules) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  EXPECT_EQ(Width("&File"), Width("File"));
  EXPECT_EQ(Width("a&b"), Width("ab"));
  // The expected side asks Qt directly, because Width would strip the single ampersand from "a&b".
  // A doubled ampersand draws one, so four draw two.
  EXPECT_EQ(Width("a&&b"), metrics.horizontalAdvance(QStringLiteral("a&b")));
  EXPECT_EQ(Width("&&&&"), metrics.horizontalAdvance(QStringLiteral("&&")));
  EXPECT_EQ(Width("ab&"), Width("ab"));
}

TEST_F(TextWidthTest, EmptyTextIsOneSpaceAndTabsReachTheNextStop) {
  EXPECT_EQ(Width(""), Width(" "));
  EXPECT_GT(Width(" "), 0);
  // A tab at the left edge spans exactly one tab stop, which makes this the unit for the lines
  // below.
  const int stop = Width("\t");
  EXPECT_GT(stop, Width("a"));
  // The tab moves on to the stop and adds no width of its own: "a" is narrower than a stop, so the
  // total is one stop, not "a" plus a stop.
  EXPECT_EQ(Width("a\t"), stop);
  EXPECT_EQ(Width("a\tb"), stop + Width("b"));
  EXPECT_EQ(Width("\t\t"), 2 * stop);
}

TEST_F(TextWidthTest, MeasuresWindows1251Letters) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  // Ж is 0xC6 in Windows-1251 (and Æ in Latin-1).
  EXPECT_EQ(Width("\xC6"), QFontMetrics(font).horizontalAdvance(QString::fromUtf8("Ж")));
  EXPECT_GT(Width("\xE6\xE6\xE6"), Width("\xE6"));
}

// The summed widths of LabelWidthTable against the full measure, its plain twin.
class LabelWidthTableTest : public TextWidthTest {
 protected:
  void SetUp() override {
    TextWidthTest::SetUp();
    table.emplace();  // after the application that SetUp starts
  }

  void ExpectSameAsFullMeasure(const std::string& text) {
    EXPECT_EQ(table->Width(text), MeasureLabelWidth(text)) << Printable(text);
  }

  static std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
      char hex[8];
      // Without the cast, a byte such as 0xE0 would be sign-extended where char is signed and
      // print as FFFFFFE0, cut off by the buffer.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    }
    return shown;
  }

  // Optional because a plain member would be constructed along with the fixture, before SetUp has
  // started the application.
  std::optional<LabelWidthTable> table;
};

TEST_F(LabelWidthTableTest, MatchesTheFullMeasureOnCaptions) {
  std::vector<std::string> texts = Cp1251({
      "Я не знаю, где он был всю ночь.",
      "- Ты видел его вчера?\t- Нет, не видел.",
      "Съешь же ещё этих мягких французских булок, да выпей чаю.",
      "ЁЖИК В ТУМАНЕ, 1975 г.",
      "«Война и мир» — роман Л. Н. Толстого.",
      "„Ну что?“ — спросила она.",
      "Он сказал: «AVATAR» и «Том» — хватит!",
      "Цена: 1 234,50 руб. (№ 7) — 15 %…",
      "Поезд ушёл в 23:59, а мы остались.",
      "В TV-шоу «Wi-Fi» и «OK» — латиница.",
      "Газета &Правда\t12",
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
  });
  // A named string, since edges keeps only a view of it and a temporary would be gone before the
  // loop.
  const std::string kLongWord(300, '\xE0');
  // clang-format off
  const std::string_view edges[] = {
      "", " ", "  ", "0123456789", kLongWord,
      "&", "&&", "&&&", "&x", "x&", "&&x", "a&", "&\t", "\t&",             // label "&" rules
      "\t", "\t\t", "a\tb\tc", "\tab", "ab\t",                             // tab stops
      "Hello, world", "AVATAR", "Type To We", "T.V. Yoyo", "A&V", "A&&V",  // kerned Latin
      "\x98", "&\x98", "\x98\x98\t\x98", "A\x98V",                         // 0x98 draws nothing
      "\xAD", "\n", "A\xADV", "A\nV", "A\rV", "T\x0C\xAB", "A\0V"sv,       // drawn without width
      "word\x85",
  };
  // clang-format on
  texts.insert(texts.end(), std::begin(edges), std::end(edges));
  for (const std::string& text : texts)
    ExpectSameAsFullMeasure(text);
}

TEST_F(LabelWidthTableTest, MatchesTheFullMeasureOnEveryByteAndPairOfBytes) {
  // The counters are int: an 8-bit counter would wrap at 255 and never end the loop. Together the
  // loops check 256 single bytes and 65536 pairs.
  for (int first = 0; first < 256; ++first) {
    ExpectSameAsFullMeasure(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second)
      ExpectSameAsFullMeasure({static_cast<char>(first), static_cast<char>(second)});
  }
}

// Longer texts, where a pair that adds up on its own might not beside a third character.
TEST_F(LabelWidthTableTest, MatchesTheFullMeasureOnRandomTexts) {
  const std::vector<std::string> words =
      Cp1251({"Привет", "мир", "Что", "это", "было", "?",  "!",    "...", ",",  " ",    " ",  " ",
              "-",      "—",   "«",   "»",   "„",    "“",  "ёлка", "ЪЫЬ", "Ж",  "1984", "AV", "To",
              "Wolf",   "fi",  "ffi", "&",   "&&",   "\t", "(",    ")",   "\"", "'"});
  // The fixed seed and plain remainders give the same texts with any standard library, so a
  // failure can be repeated; the standard distributions may differ between libraries.
  std::mt19937 random(20240611);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // Zero to eleven pieces, so the empty text can come up too.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      if (random() % 4 == 0) {
        text += static_cast<char>(random() % 256);  // any byte at all
      } else {
        text += words[random() % words.size()];
      }
    }
    ExpectSameAsFullMeasure(text);
  }
}

}  // namespace
}  // namespace kestro
