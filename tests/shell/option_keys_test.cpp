/*
 * Checks the option table, the lookup by key name, and the parsing that writes a value's text into
 * ProcessingOptions. A name goes through FindOptionKey to an OptionKey, and SetOptionValue uses
 * that key to change one field, returning false and leaving the field alone when the text does not
 * fit. NumberValue reads a field back as a number. The tests also pin the two sets of starting
 * values, which differ in some fields and agree in others.
 */
#include "shell/option_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestro {
namespace {

TEST(ProcessingOptionsTest, TheTwoStartSetsDifferWhereTheyShould) {
  const ProcessingOptions first = ProcessingOptions::WithoutSettingsFile();
  const ProcessingOptions missing = ProcessingOptions::ForMissingKeys();
  EXPECT_FALSE(first.cbFirstNumber);
  EXPECT_TRUE(missing.cbFirstNumber);
  EXPECT_FALSE(first.cbUseExclude);
  EXPECT_TRUE(missing.cbUseExclude);
  EXPECT_EQ(first.sedSubLineCount, 1);
  EXPECT_EQ(missing.sedSubLineCount, 3);
  EXPECT_EQ(first.seDeltaSym, 0);
  EXPECT_EQ(missing.seDeltaSym, 5);
  EXPECT_EQ(first.edExcludeFix, "<,!?)]");
  EXPECT_EQ(missing.edExcludeFix, " <,!?)]");
  EXPECT_EQ(first.FixDelimitersMode, DelimiterExcludeMode::kNoExclude);
  EXPECT_EQ(missing.FixDelimitersMode, DelimiterExcludeMode::kExclude);
  EXPECT_EQ(first.WideLetters, "");
  EXPECT_EQ(missing.WideLetters, "\xE6\xC6\xEC\xCC\xF4\xD4\xF8\xD8\xF9\xD9\xFB\xDB\xFE\xDE");
  EXPECT_EQ(first.PixelTextWidthMax, 0);
  EXPECT_EQ(missing.PixelTextWidthMax, 195);
  EXPECT_EQ(first.LineLengthDisbalance, 0);
  EXPECT_EQ(missing.LineLengthDisbalance, 5);
  EXPECT_FALSE(first.CheckFirslLastNumberInSubLine);
  EXPECT_TRUE(missing.CheckFirslLastNumberInSubLine);
  EXPECT_EQ(first.DeltaNumCorrection, 0);
  EXPECT_EQ(missing.DeltaNumCorrection, 5);
  // These fields hold the same value in both sets, so one loop checks the two.
  for (const ProcessingOptions* options : {&first, &missing}) {
    EXPECT_EQ(options->sedSubLineLength, 56);
    EXPECT_EQ(options->edDelimiters, ",!?)]");
    EXPECT_EQ(options->edDelimitersFix, ",!?)]");
    EXPECT_EQ(options->SubtitleFullLength, 0);
    EXPECT_FALSE(options->ChangeYo);
    ASSERT_TRUE(options->MeasureTextWidth);
  }
}

TEST(OptionKeysTest, EveryKeyIsUniqueAndFound) {
  std::set<std::string> names;
  for (const OptionKey& key : OptionKeys()) {
    EXPECT_TRUE(names.insert(std::string(key.name)).second) << key.name;
    // Compares addresses: the loop variable is a reference, so the lookup must return the table's
    // own entry and not a copy of it.
    EXPECT_EQ(FindOptionKey(key.name), &key);
    EXPECT_TRUE(key.section == "Settings" || key.section == "Parameters") << key.name;
  }
  // Adding or removing a key means changing this count.
  EXPECT_EQ(names.size(), 40u);
  EXPECT_EQ(FindOptionKey("sublinelength"), FindOptionKey("SubLineLength"));
  EXPECT_EQ(FindOptionKey("LastDir"), nullptr);  // kept by the window, not an option
  EXPECT_EQ(FindOptionKey("Top"), nullptr);
  EXPECT_EQ(FindOptionKey(""), nullptr);
}

TEST(OptionKeysTest, SetsEachKindOfField) {
  ProcessingOptions options;
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("SubLineLength"), "40"));
  EXPECT_EQ(options.sedSubLineLength, 40);
  // 500 is accepted but held at 100, so a true result does not mean the number was stored as
  // given.
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("SubLineLength"), "500"));
  EXPECT_EQ(options.sedSubLineLength, 100);  // spin edits keep their range
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("DeltaSym"), "-3"));
  EXPECT_EQ(options.seDeltaSym, 0);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("SubtitleFullLength"), "5000"));
  EXPECT_EQ(options.SubtitleFullLength, 1000);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("SubtitleFullLength"), "-3"));
  EXPECT_EQ(options.SubtitleFullLength, 0);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("LineLengthDisbalance"), "-3"));
  EXPECT_EQ(options.LineLengthDisbalance, -3);  // Parameters values are taken as given
  // A flag goes by whether the number is zero: 7 turns this one on just as 1 does for ChangeYo
  // below.
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("UseExclude"), "7"));
  EXPECT_TRUE(options.cbUseExclude);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("UseExclude"), "0"));
  EXPECT_FALSE(options.cbUseExclude);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("ChangeYo"), "1"));
  EXPECT_TRUE(options.ChangeYo);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("Delimiters"), ",!?"));
  EXPECT_EQ(options.edDelimiters, ",!?");
  // Empty text is a valid value for a text key, though number keys refuse it, as
  // MalformedNumbersChangeNothing checks.
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("Delimiters"), ""));
  EXPECT_EQ(options.edDelimiters, "");
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("encoding"), "KOI8-R"));
  EXPECT_EQ(options.Encoding, EncodingChoice::kKoi8R);
  // An unknown name is refused and must leave the KOI8-R stored just before in place.
  EXPECT_FALSE(SetOptionValue(options, *FindOptionKey("Encoding"), "latin1"));
  EXPECT_EQ(options.Encoding, EncodingChoice::kKoi8R);
}

TEST(OptionKeysTest, ModesAreSetByTheirNumbers) {
  struct Case {
    const char* key;
    const char* value;
    int number;
  } cases[] = {
      {"BreakMode", "1", 1},         {"BreakMode", "0", 0},           {"breakmode", "+5", 5},
      {"FixDelimitersMode", "2", 2}, {"FixDelimitersMode", "-4", -4},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so that a number left by the case before cannot make this one
    // pass.
    ProcessingOptions options;
    const OptionKey& key = *FindOptionKey(c.key);
    EXPECT_TRUE(SetOptionValue(options, key, c.value)) << c.key << "=" << c.value;
    // Modes are read back as plain numbers: +5 gives 5 and -4 stays -4, with no clamping to a
    // range as the spin edits have.
    EXPECT_EQ(NumberValue(options, key), c.number) << c.key << "=" << c.value;
  }
  ProcessingOptions options;
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("BreakMode"), "1"));
  EXPECT_EQ(options.BreakMode, LineBreakMode::kThreeLineCorrection);
  EXPECT_TRUE(SetOptionValue(options, *FindOptionKey("FixDelimitersMode"), "2"));
  EXPECT_EQ(options.FixDelimitersMode, DelimiterExcludeMode::kExcludeSpaceBeforeLast);
  EXPECT_FALSE(SetOptionValue(options, *FindOptionKey("FixDelimitersMode"), "x"));
  EXPECT_EQ(options.FixDelimitersMode, DelimiterExcludeMode::kExcludeSpaceBeforeLast);
}

TEST(OptionKeysTest, MalformedNumbersChangeNothing) {
  ProcessingOptions options;
  // The whole text has to be one decimal number within range: 4x is not cut to 4, spaces are not
  // trimmed, and 2147483648 is one above the largest 32-bit int.
  for (const char* bad : {"", "x", "4x", " 4", "4 ", "+", "-", "+-4", "$10", "2147483648", "1.5"}) {
    EXPECT_FALSE(SetOptionValue(options, *FindOptionKey("SubLineLength"), bad)) << bad;
    EXPECT_FALSE(SetOptionValue(options, *FindOptionKey("TAGtest"), bad)) << bad;
  }
  EXPECT_EQ(options.sedSubLineLength, 56);
  EXPECT_FALSE(options.cbTAGtest);
  EXPECT_EQ(ParseDecimal("+7"), 7);
  EXPECT_EQ(ParseDecimal("-2147483648"), -2147483648LL);
  EXPECT_EQ(ParseDecimal("007"), 7);
}

}  // namespace
}  // namespace kestro
