#include "measure/text_width.hpp"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

namespace kestro {
namespace {

class TextWidthTest : public ::testing::Test {
 protected:
  // The first measurement starts the offscreen application that QFont needs too.
  void SetUp() override { (void)measure(" "); }

  int Width(std::string_view win1251) { return measure(win1251); }

  TextWidthMeasure measure = MakeTextWidthMeasure();
};

TEST_F(TextWidthTest, UsesTheWindowFontAndAgreesWithItself) {
  const int first = Width("Hello, world");
  EXPECT_GT(first, 40);
  EXPECT_EQ(Width("Hello, world"), first);
  EXPECT_EQ(MeasureLabelWidth("Hello, world"), first);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Hello, world")), first);
}

TEST_F(TextWidthTest, AmpersandsFollowTheLabelRules) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  EXPECT_EQ(Width("&File"), Width("File"));
  EXPECT_EQ(Width("a&b"), Width("ab"));
  EXPECT_EQ(Width("a&&b"), metrics.horizontalAdvance(QStringLiteral("a&b")));
  EXPECT_EQ(Width("&&&&"), metrics.horizontalAdvance(QStringLiteral("&&")));
  EXPECT_EQ(Width("ab&"), Width("ab"));
}

TEST_F(TextWidthTest, EmptyTextIsOneSpaceAndTabsReachTheNextStop) {
  EXPECT_EQ(Width(""), Width(" "));
  EXPECT_GT(Width(" "), 0);
  const int stop = Width("\t");
  EXPECT_GT(stop, Width("a"));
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

}  // namespace
}  // namespace kestro
