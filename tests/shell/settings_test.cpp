/*
 * Checks how the shell's settings travel between a ShellState and its ini file. LoadSettings fills
 * the state from the file, with the screen and window heights supplied by a WindowMetrics, and
 * SaveSettings writes the state and a window position back. Some tests feed handwritten ini text
 * to the loader, some compare the saved text with literals, and others go round through both
 * calls. An absent file and a present file with absent keys lead to different values, so each case
 * has its own test.
 */
#include "shell/settings.hpp"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/file_system.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// Constant heights make the lowest window top a known number on whatever display the tests run:
// 1080 - 280 = 800, which the position checks below expect.
class FixedScreen : public WindowMetrics {
 public:
  [[nodiscard]] int ScreenHeight() const override { return 1080; }
  [[nodiscard]] int WindowHeight() const override { return 280; }
};

class SettingsTest : public ::testing::Test {
 protected:
  // Must stay declared before path: members are initialised in declaration order, and path is
  // built from this folder. GoogleTest makes a new fixture for each test, so no settings file or
  // state carries over from one test to the next.
  TempFolder folder;
  std::string path = SettingsPath(folder.path());
  FixedScreen screen;
  ShellState state;
};

TEST_F(SettingsTest, PathJoinsTheProgramFolder) {
  // With or without a separator at the end of the folder, the result has exactly one before the
  // file name.
  EXPECT_EQ(SettingsPath(NativePath("/opt/kestro/")), NativePath("/opt/kestro/KestroSet.ini"));
  EXPECT_EQ(SettingsPath(NativePath("/opt/kestro")), NativePath("/opt/kestro/KestroSet.ini"));
}

TEST_F(SettingsTest, NoFileChangesNothing) {
  LoadSettings(state, path, screen);
  EXPECT_FALSE(state.windowPosition);
  EXPECT_FALSE(state.options.cbUseExclude);  // the first-run value, not the missing-key one
  EXPECT_EQ(state.options.WideLetters, "");
}

// The file exists but holds no keys, so each option takes its missing-key value: cbUseExclude
// becomes true here, while with no file at all it stays false. With no stored Top, the window goes
// to 1080 - 280 = 800.
TEST_F(SettingsTest, EmptyFileGivesMissingKeyDefaultsAndBottomLeft) {
  WriteFile(path, "");
  LoadSettings(state, path, screen);
  EXPECT_TRUE(state.options.cbUseExclude);
  EXPECT_TRUE(state.options.cbFirstNumber);
  EXPECT_EQ(state.options.edExcludeFix, " <,!?)]");
  EXPECT_EQ(state.options.sedSubLineCount, 3);
  EXPECT_EQ(state.options.PixelTextWidthMax, 195);
  // Stops the test when no position was set, because the next lines dereference it.
  ASSERT_TRUE(state.windowPosition);
  EXPECT_EQ(state.windowPosition->top, 800);
  EXPECT_EQ(state.windowPosition->left, 2);
}

TEST_F(SettingsTest, RangesPositionAndTheFileField) {
  // Both files must exist before loading: film.txt is the remembered input, and film.out beside it
  // is what turns outFileIndicator on.
  WriteFile(folder / "film.txt", "x");
  WriteFile(folder / "film.out", "x");
  // Out-of-range numbers on purpose: DeltaSym 50 comes down to 10, SubLineLength -4 goes up to 1
  // and SubtitleFullLength 1001 comes down to 1000. Top 5000 is cut to 800, but Left has no such
  // limit and stays 5000. The "/" that joins the folder and the name binds tighter than "+", so
  // the full path is formed before it is added to the text.
  WriteFile(
      path,
      "[Settings]\r\nDeltaSym=50\r\nSubLineLength=-4\r\n"
      "SubtitleFullLength=1001\r\nLastDir=/subs\r\n[Parameters]\r\nLineLengthDisbalance=-9\r\n"
      "SaveLastOpenFileString=1\r\nLastOpenFileString=" +
          folder / "film.txt" +
          "\r\nChangeYo=1\r\nFixDelimitersMode=9\r\n[Window]\r\nTop=5000\r\nLeft=5000\r\n");
  LoadSettings(state, path, screen);
  EXPECT_EQ(state.options.seDeltaSym, 10);  // spin edits keep their range
  EXPECT_EQ(state.options.sedSubLineLength, 1);
  EXPECT_EQ(state.options.LineLengthDisbalance, -9);  // Parameters values as stored
  EXPECT_EQ(static_cast<int>(state.options.FixDelimitersMode), 9);
  EXPECT_EQ(state.options.SubtitleFullLength, 1000);
  EXPECT_TRUE(state.options.ChangeYo);
  EXPECT_EQ(state.lastDir, "/subs");
  EXPECT_EQ(state.fileField, folder / "film.txt");
  EXPECT_EQ(state.outFileName, folder / "film.out");
  EXPECT_EQ(state.currentExtension, "txt");
  EXPECT_TRUE(state.outFileIndicator);
  EXPECT_EQ(state.windowPosition->top, 800);  // never below the bottom of the screen
  EXPECT_EQ(state.windowPosition->left, 5000);
}

TEST_F(SettingsTest, FirstSaveWritesTheStampAndEveryKeyInOrder) {
  state.options.ChangeYo = true;
  state.lastDir = "/subs";
  ASSERT_TRUE(SaveSettings(state, path, {100, 200}));
  const std::string text = ReadFile(path);
  // rfind with position 0 can match only at the very start, so this is a "starts with" test.
  EXPECT_EQ(text.rfind("Tarnwick v.3.7.12.133 (", 0), 0u);
  // Begins at the bracket that closes the stamp, leaving the day count before it uncompared. Apart
  // from ChangeYo, LastDir and the position, these are the values of a new ShellState, not the
  // missing-key ones: SubLineCount is 1 here but loads as 3 from an empty file.
  const std::string expected =
      ")\r\n[Parameters]\r\nSaveLastOpenFileString=0\r\nWideLetters=\r\nWriteLogOnSetLength=0\r\n"
      "CheckFirslLastNumberInSubLine=0\r\nCaseCorrection=0\r\nDeltaNumCorrection=0\r\n"
      "CheckPixelTextWidthMax=0\r\nPixelTextWidthMax=0\r\nCheckLineLengthDisbalance=0\r\n"
      "LineLengthDisbalance=0\r\nDisbalanceExcludeDialog=0\r\n"
      "CheckSubCntLinesMoreThatTruncCntSymbols=0\r\nChangeApostroph=0\r\nFixDelimitersMode=0\r\n"
      "ChangeYo=1\r\nMaxCharsPerSecond=17\r\nMinDurationMs=833\r\nMaxDurationMs=7000\r\n"
      "MinGapMs=83\r\nCheckCueOrder=1\r\nRussianTypography=0\r\nRestoreYo=0\r\n[Settings]"
      "\r\nLineAddSpaceAfterDelimiters=0\r\nDelimiters="
      ",!?)]\r\n"
      "DelimitersFix=,!?)]\r\nExcludeFix=<,!?)]\r\nUseExclude=0\r\nLineCutEqual=0\r\n"
      "LineAnalySym=0\r\nLineReCut=0\r\nFromTextEnd=0\r\nTAGtest=0\r\nFirstNumber=0\r\n"
      "DeltaSym=0\r\nSubLineCount=1\r\nSubLineLength=56\r\nSubtitleFullLength=0\r\n"
      "BreakMode=0\r\nEncoding=auto\r\nConvertAllCharacters=0\r\nLastDir=/"
      "subs\r\n[Window]\r\nTop=100\r\nLeft=200\r\n";
  // The first ")" in the text is the stamp's; the delimiter lists further down contain others.
  EXPECT_EQ(text.substr(text.find(')')), expected);
  // The leading "\n" matters: SaveLastOpenFileString ends in the same letters, and without it that
  // key would match.
  EXPECT_EQ(text.find("\nLastOpenFileString="), std::string::npos);
}

TEST_F(SettingsTest, SavedValuesLoadBackAndUnknownLinesStay) {
  // An existing file with a foreign first line, a foreign section and a remembered path; saving
  // must add its keys around them and leave all three as they are.
  WriteFile(path, "old stamp\r\n[Parameters]\r\nLastOpenFileString=kept\r\n[Mine]\r\nx=1\r\n");
  // The leading space is part of the value and has to survive the trip through the file.
  state.options.edExcludeFix = " <,!";
  state.options.WideLetters = "\xE6\xC6";
  state.options.sedSubLineLength = 42;
  state.options.SubtitleFullLength = 30;
  state.options.ConvertAllCharacters = true;
  ASSERT_TRUE(SaveSettings(state, path, {-5, 7}));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("old stamp\r\n", 0), 0u);
  EXPECT_NE(text.find("LastOpenFileString=kept\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Mine]\r\nx=1\r\n"), std::string::npos);
  // A second state, so the values checked below can have come only from the file.
  ShellState loaded;
  LoadSettings(loaded, path, screen);
  EXPECT_EQ(loaded.options.edExcludeFix, " <,!");
  EXPECT_EQ(loaded.options.WideLetters, "\xE6\xC6");
  EXPECT_EQ(loaded.options.sedSubLineLength, 42);
  EXPECT_EQ(loaded.options.SubtitleFullLength, 30);
  EXPECT_TRUE(loaded.options.ConvertAllCharacters);
  // Only the bottom is limited: -5 is above 800, so it comes back unchanged.
  EXPECT_EQ(loaded.windowPosition->top, -5);
  EXPECT_EQ(loaded.windowPosition->left, 7);
}

// The two modes are enums inside and numbers in the file: a number that names no mode is
// kept, and written back, as it was.
TEST_F(SettingsTest, ModesLoadAndSaveAsTheirNumbers) {
  struct Case {
    const char* breakMode;
    const char* fixMode;
    LineBreakMode breakLoaded;
    DelimiterExcludeMode fixLoaded;
  } cases[] = {
      {"1", "2", LineBreakMode::kThreeLineCorrection,
       DelimiterExcludeMode::kExcludeSpaceBeforeLast},
      {"0", "1", LineBreakMode::kNoCorrection, DelimiterExcludeMode::kExclude},
      {"7", "-3", static_cast<LineBreakMode>(7), static_cast<DelimiterExcludeMode>(-3)},
  };
  for (const Case& c : cases) {
    WriteFile(path, std::string("[Settings]\r\nBreakMode=") + c.breakMode +
                        "\r\n[Parameters]\r\nFixDelimitersMode=" + c.fixMode + "\r\n");
    ShellState loaded;
    LoadSettings(loaded, path, screen);
    EXPECT_EQ(loaded.options.BreakMode, c.breakLoaded) << c.breakMode;
    EXPECT_EQ(loaded.options.FixDelimitersMode, c.fixLoaded) << c.fixMode;
    ASSERT_TRUE(SaveSettings(loaded, path, {0, 0}));
    const std::string text = ReadFile(path);
    // Line breaks on both sides make the match cover the whole line, so a longer number or a
    // longer key name cannot pass for it.
    EXPECT_NE(text.find(std::string("\r\nBreakMode=") + c.breakMode + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\r\nFixDelimitersMode=") + c.fixMode + "\r\n"),
              std::string::npos);
  }
}

// Unlike the modes, an unknown encoding name is not kept: latin1 loads as kAuto and the next save
// replaces it with auto. Names match in either case and are saved in lower case, so KOI8-R becomes
// koi8-r.
TEST_F(SettingsTest, EncodingLoadsAndSavesByNameAndAnUnknownNameIsAuto) {
  const struct {
    const char* stored;
    EncodingChoice loaded;
    const char* saved;
  } cases[] = {{"utf8", EncodingChoice::kUtf8, "utf8"},
               {"KOI8-R", EncodingChoice::kKoi8R, "koi8-r"},
               {"latin1", EncodingChoice::kAuto, "auto"}};
  for (const auto& c : cases) {
    WriteFile(path, std::string("[Settings]\r\nEncoding=") + c.stored + "\r\n");
    ShellState loaded;
    LoadSettings(loaded, path, screen);
    EXPECT_EQ(loaded.options.Encoding, c.loaded) << c.stored;
    ASSERT_TRUE(SaveSettings(loaded, path, {0, 0}));
    EXPECT_NE(ReadFile(path).find(std::string("\r\nEncoding=") + c.saved + "\r\n"),
              std::string::npos)
        << c.stored;
  }
}

TEST_F(SettingsTest, StampDayCount) {
  // Zeroes the fields not set below, seconds among them. tm_year counts from 1900 and tm_mon from
  // 0, so month 11 is December.
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 14;
  time.tm_hour = 10;
  time.tm_min = 30;
  // The whole part counts days from 30 December 1899 and the fraction is the time of day: 10:30 is
  // 10.5 / 24 = 0.4375.
  EXPECT_EQ(FormatDayCount(DayCount(time)), "46370.4375");
  // Day zero itself, at midnight; it is printed without a decimal point.
  time.tm_year = 1899 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 30;
  time.tm_hour = 0;
  time.tm_min = 0;
  EXPECT_EQ(FormatDayCount(DayCount(time)), "0");
  EXPECT_TRUE(WriteSettingsStamp(path, 46370.4375));
  EXPECT_EQ(ReadFile(path), "Tarnwick v.3.7.12.133 (46370.4375)\r\n");
  EXPECT_FALSE(WriteSettingsStamp(path, 1));  // there already
  // The folder "no" was never made, so the file cannot be created and the call reports false.
  EXPECT_FALSE(WriteSettingsStamp(folder / "no/such.ini", 1));
}

}  // namespace
}  // namespace kestro
