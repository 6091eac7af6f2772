// The pixel measure of kestro-cli on Windows, by GDI. Wine draws no "MS Sans Serif" of its
// own, so the widths are not Windows' to the pixel: the tests ask only what every font
// gives (positive widths that grow with the text, the label's "&" rules), and that the
// length test's pixel check measures through it.
#include "measure/gdi_width.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cli/exit_status.hpp"
#include "support/cp1251.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

TEST(GdiWidthTest, WidthsArePositiveAndGrowWithTheText) {
  const std::string words = Cp1251("Мы приехали в город рано утром");
  int previous = 0;
  for (std::size_t length = 1; length <= words.size(); ++length) {
    const int width = MeasureGdiLabelWidth(words.substr(0, length));
    EXPECT_GT(width, 0) << length;
    if (words[length - 1] != ' ') {
      EXPECT_GT(width, previous) << length;  // a drawn letter adds its width
    }
    EXPECT_GE(width, previous) << length;
    previous = width;
  }
  EXPECT_GT(MeasureGdiLabelWidth(words + words), MeasureGdiLabelWidth(words));
}

TEST(GdiWidthTest, AmpersandsTabsAndEmptyTextsAsALabelDrawsThem) {
  EXPECT_EQ(MeasureGdiLabelWidth(""), MeasureGdiLabelWidth(" "));
  EXPECT_EQ(MeasureGdiLabelWidth("&Open"), MeasureGdiLabelWidth("Open"));  // marks the O
  EXPECT_EQ(MeasureGdiLabelWidth("a&b"), MeasureGdiLabelWidth("ab"));
  EXPECT_GT(MeasureGdiLabelWidth("a&&b"), MeasureGdiLabelWidth("ab"));  // one "&" drawn
  EXPECT_GT(MeasureGdiLabelWidth("a\tb"), MeasureGdiLabelWidth("a b"));
}

TEST(GdiWidthTest, TheLengthTestMeasuresThroughIt) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "1\r\nA line far wider than fifty pixels\r\n\r\n2\r\nOK\r\n");
  const CliResult result = RunCli({"test-length", folder / "film.txt", "--set",
                                   "CheckPixelTextWidthMax=1", "--set", "PixelTextWidthMax=50"});
  EXPECT_EQ(result.status, cli::kExitCompleted) << result.err;
  const std::string log = ReadFile(folder / "film.len");
  EXPECT_NE(log.find(" pixels width <<< Error >>>"), std::string::npos) << log;
  EXPECT_EQ(log.find("OK"), std::string::npos) << log;  // two letters fit in 50 pixels
}

}  // namespace
}  // namespace kestro
