/*
 * Checks how a line is cut at its spaces into pieces of limited width, working from its start or
 * from its end. `Cut` and `CutEqual` turn UTF-8 samples into CP1251, where a letter is one byte,
 * so widths and piece sizes are byte counts, and they hand back lists that outlive the text. The
 * first tests compare the pieces of a few shared sentences with lists written by hand. The last
 * one runs pseudo-random lines through a grid of options and asks only that the words survive in
 * order.
 */
#include "text/line_breaking.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/cp1251.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// The lines view the text that was cut; a copy of the list keeps its own. `breakMode` as the
// settings number it.
LineList Cut(int width, int breakMode, bool fromEnd, std::string_view utf8) {
  const std::string line = Cp1251(utf8);
  LineList lines;
  CutLine(width, static_cast<LineBreakMode>(breakMode), fromEnd, line, lines);
  // The copy is spelled out because `return lines;` would move or elide the list, leaving views of
  // the `line` that dies here.
  return LineList(lines);
}

LineList CutEqual(EqualCutOptions options, std::string_view utf8) {
  const std::string line = Cp1251(utf8);
  LineList lines;
  CutLineEqual(options, line, lines);
  return LineList(lines);
}

EqualCutOptions Equal(int lineLength, int lineCount, int deltaSym, int disbalanceLimit,
                      bool fromEnd, bool analyseWide, bool reCut, std::string_view wide = "") {
  return {lineLength, lineCount, deltaSym, disbalanceLimit, fromEnd, analyseWide, reCut, wide};
}

const char* const kLong =
    "Это было очень давно, и никто уже не помнит, как всё начиналось на самом деле.";
const char* const kCount = "один два три четыре пять шесть семь восемь девять";
const char* const kEvening = "Вчера поздно вечером, когда мы шли домой по улице, пошёл дождь.";
const char* const kYesterday = "Он пришёл к нам вчера, и мы долго говорили о его работе в городе.";
const char* const kThanks = "Я не знаю, что тебе сказать на это. Нет, спасибо.";

TEST(CutLineTest, WordsAreNeverSplit) {
  const std::string word(300, 'x');
  // One list serves both directions: expecting just the one word after the second cut also shows
  // that a cut replaces what the list held.
  LineList lines;
  for (const bool fromEnd : {false, true}) {
    CutLine(10, LineBreakMode::kNoCorrection, fromEnd, word, lines);
    EXPECT_EQ(lines, LineList{word});
    EXPECT_EQ(Cut(10, 0, fromEnd, "Слово суперкалифраджилистик и"),
              Cp1251({"Слово", "суперкалифраджилистик", "и"}));
  }
}

TEST(CutLineTest, CutsFromTheStartAndFromTheEnd) {
  // The first piece has 36 bytes, and " помнит," would make it 44. From the end, the middle piece
  // is exactly 40 bytes, which still fits, so "Это" is left alone.
  EXPECT_EQ(Cut(40, 0, false, kLong), Cp1251({"Это было очень давно, и никто уже не",
                                              "помнит, как всё начиналось на самом", "деле."}));
  EXPECT_EQ(Cut(40, 0, true, kLong), Cp1251({"Это", "было очень давно, и никто уже не помнит,",
                                             "как всё начиналось на самом деле."}));
  EXPECT_EQ(Cut(20, 0, true, kCount),
            Cp1251({"один два три", "четыре пять шесть", "семь восемь девять"}));
}

TEST(CutLineTest, ThreeLineCorrectionWithBreakModeOne) {
  // Compared with mode 0 above, "четыре" has moved up from the middle line: the first line grows
  // from 12 to 19 bytes, still within 20.
  EXPECT_EQ(Cut(20, 1, true, kCount),
            Cp1251({"один два три четыре", "пять шесть", "семь восемь девять"}));
}

TEST(CutLineTest, EmptyOrSpaceLineLeavesTheListAlone) {
  LineList lines{"kept"};
  CutLine(10, LineBreakMode::kNoCorrection, false, "", lines);
  CutLine(10, LineBreakMode::kNoCorrection, false, " ", lines);
  EXPECT_EQ(lines, LineList{"kept"});
}

TEST(CuttingPassTest, AnalysisPrefersCommasAndFullStops) {
  // lineCount 1 makes the equal cut start at the full line length, 30; no re-cut follows.
  EXPECT_EQ(CutEqual(Equal(30, 1, 0, 5, false, true, false, "Q"), kEvening),
            Cp1251({"Вчера поздно вечером,", "когда мы шли домой по улице,", "пошёл дождь."}));
  // Without the analysis the first piece fills the width, 5+1+6+1+8+1+5+1+2 = 30 bytes; with it
  // the cut falls back to the comma at byte 21.
  EXPECT_EQ(CutEqual(Equal(30, 1, 0, 5, false, false, false), kEvening).front(),
            Cp1251("Вчера поздно вечером, когда мы"));
  EXPECT_EQ(CutEqual(Equal(30, 1, 0, 5, true, true, false, "Q"), kYesterday),
            Cp1251({"Он пришёл к нам вчера,", "и мы долго говорили", "о его работе в городе."}));
  // The plain cut takes a middle piece of exactly 30 bytes and strands "Он пришёл к"; the analysis
  // above breaks after "вчера," instead.
  EXPECT_EQ(Cut(30, 0, true, kYesterday),
            Cp1251({"Он пришёл к", "нам вчера, и мы долго говорили", "о его работе в городе."}));
}

TEST(CuttingPassTest, WideLettersNarrowThePiece) {
  // 29 plain letters and a space, then more words: a piece of 30 bytes with wide letters
  // at its start must be cut within its first 29 (1 to 4 wide) or 28 (5 or more) bytes.
  for (const int wide : {0, 1, 4, 5, 9}) {
    std::string line = std::string(static_cast<std::size_t>(wide), '\xE6');  // ж
    // The first word has 28 bytes whatever `wide` is, and " b" brings the piece to 30. There is no
    // break at 29, so a limit of 29 and one of 28 both give 28.
    line += std::string(28 - wide, 'a') + " b" + " cc dd ee ff gg hh ii jj kk";
    LineList lines;
    CutLineEqual(Equal(30, 1, 0, 5, false, true, false), line, lines);
    const std::size_t limit = wide == 0 ? 30 : wide <= 4 ? 29 : 28;
    EXPECT_LE(lines.front().size(), limit) << wide;
    EXPECT_EQ(lines.front().size(), wide == 0 ? 30u : 28u) << wide;  // "...a b" or "...a"
  }
}

TEST(CutLineEqualTest, ChoosesTheStartingWidth) {
  // The width is not simply the text divided by the line count, which would give 50 and 30 here;
  // with a single line wanted it is the full 56.
  EXPECT_EQ(EqualCutWidth(Equal(56, 2, 0, 5, false, false, false), 100), 52);
  EXPECT_EQ(EqualCutWidth(Equal(56, 2, 0, 5, false, false, false), 60), 45);
  EXPECT_EQ(EqualCutWidth(Equal(56, 1, 0, 5, false, false, false), 60), 56);
}

TEST(CutLineEqualTest, ReCutAndFallback) {
  // The narrower starting width gives three pieces where two are wanted. The re-cut below gets
  // down to two, its first piece filling all 30 bytes.
  EXPECT_EQ(CutEqual(Equal(30, 2, 0, 5, false, false, false), kThanks),
            Cp1251({"Я не знаю, что тебе", "сказать на это. Нет,", "спасибо."}));
  EXPECT_EQ(CutEqual(Equal(30, 2, 0, 5, false, false, true), kThanks),
            Cp1251({"Я не знаю, что тебе сказать на", "это. Нет, спасибо."}));
  EXPECT_EQ(CutEqual(Equal(30, 2, 0, 5, true, false, false), kThanks),
            Cp1251({"Я", "не знаю, что тебе сказать", "на это. Нет, спасибо."}));
  EXPECT_EQ(CutEqual(Equal(30, 2, 0, 5, true, false, true), kThanks),
            Cp1251({"Я не знаю, что тебе", "сказать на это. Нет, спасибо."}));
  EXPECT_EQ(CutEqual(Equal(20, 1, 0, 5, true, false, true), kCount),
            Cp1251({"один два три четыре", "пять шесть", "семь восемь девять"}));
  // Two lines of 20 hold at most 41 bytes with the space between them and this text has 49, so
  // three lines remain, the same as `Cut` gives in mode 0.
  EXPECT_EQ(CutEqual(Equal(20, 2, 0, 5, true, false, true), kCount),
            Cp1251({"один два три", "четыре пять шесть", "семь восемь девять"}));
}

TEST(MergeShortEndTest, JoinsTheShortEnd) {
  // The short piece is where the cutting stopped: the last one when cut from the start, the first
  // one when cut from the end (3+1+14 = 18 bytes, within 20).
  LineList fromStart(Cp1251({"Я пришёл домой", "и лёг", "спать"}));
  MergeShortEnd(Equal(20, 2, 0, 5, false, false, true), fromStart);
  EXPECT_EQ(fromStart, Cp1251({"Я пришёл домой", "и лёг спать"}));
  LineList fromEnd(Cp1251({"раз", "два три четыре", "пять"}));
  MergeShortEnd(Equal(20, 2, 0, 5, true, false, true), fromEnd);
  EXPECT_EQ(fromEnd, Cp1251({"раз два три четыре", "пять"}));
  // 20 bytes fit a line length of 20, but not once a wide letter narrows it to 19.
  LineList plain = {
      "\xE6"
      "aaaaaaaa",
      "bbbbbbbbbb"};
  // Copied before the merge below changes `plain`; joined, the pieces take 9+1+10 = 20 bytes.
  LineList wide = plain;
  MergeShortEnd(Equal(20, 2, 0, 5, false, false, true), plain);
  // The literal is split because a hex escape swallows every hex digit after it, and "a" is one.
  EXPECT_EQ(plain, LineList{"\xE6"
                            "aaaaaaaa bbbbbbbbbb"});
  MergeShortEnd(Equal(20, 2, 0, 5, false, true, true), wide);
  EXPECT_EQ(wide.size(), 2u);
}

TEST(LineListTest, ReverseAndCountWideLetters) {
  LineList one{"a"};
  ReverseLines(one);
  EXPECT_EQ(one, LineList{"a"});
  LineList three{"a", "b", "c"};
  ReverseLines(three);
  EXPECT_EQ(three, (LineList{"c", "b", "a"}));
  EXPECT_EQ(CountWideLetters("", Cp1251("Шуба жука")), 2);
  EXPECT_EQ(CountWideLetters("a", "banana"), 3);
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further space `find` gives npos, cut down here to the text's size, so the last
    // word is taken and the next `start` ends the loop. Runs of spaces yield no empty words; tabs
    // and NULs stay inside words.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whatever the options, every cut ends and keeps every word in order; for a line of single
// spaces without spaces at its ends, the pieces joined by spaces give the line back.
TEST(LineBreakingPropertyTest, EveryCutKeepsEveryWord) {
  // The length is explicit because of the NUL inside. Eleven covers the ten written bytes and the
  // literal's closing NUL, so `next(11)` stays in range.
  const std::string alphabet = std::string("ab\xE6\xD8,. \t\0-", 11);
  // A fixed seed, so a failing line comes up again on the next run.
  std::uint32_t state = 2024;
  const auto next = [&](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a short period, so they are shifted out.
    return (state >> 8) % bound;
  };
  for (int round = 0; round < 400; ++round) {
    std::string line;
    const std::uint32_t length = 1 + next(120);
    for (std::uint32_t i = 0; i < length; ++i)
      line.push_back(alphabet[next(11)]);
    const std::vector<std::string> words = Words(line);
    bool simple = line.front() != ' ' && line.back() != ' ' && line.find("  ") == std::string::npos;
    // Steps through -2 to 5 one by one, then 12, 19, 26, 33 and 40, to dwell on widths that are
    // negative, zero or tiny.
    for (int width = -2; width <= 45; width += (width < 5 ? 1 : 7)) {
      for (const bool fromEnd : {false, true}) {
        // A new list each time: a line of a single space leaves the list as it was, and a reused
        // one would still show the previous cut.
        LineList plain;
        CutLine(width, static_cast<LineBreakMode>(width & 1), fromEnd, line, plain);
        std::vector<std::string> got;
        for (const auto& piece : plain) {
          for (auto& word : Words(piece))
            got.push_back(word);
        }
        // Comparing whole sequences catches a word that is lost, split, doubled or moved.
        ASSERT_EQ(got, words) << "CutLine " << width << " '" << line << "'";
        if (simple && width >= 1) {
          ASSERT_EQ(JoinLines({plain.begin(), plain.end()}, " "), line)
              << width << " '" << line << "'";
        }
      }
    }
    for (int lineLength = -1; lineLength <= 40; lineLength += 6) {
      for (int lineCount = 1; lineCount <= 7; lineCount += 3) {
        for (const int delta : {0, 10}) {
          for (const int limit : {-3, 0, 2, 100}) {
            for (int flags = 0; flags < 8; ++flags) {
              // In even rounds the letters a and b count as wide, so narrowing happens often.
              EqualCutOptions options{lineLength,
                                      lineCount,
                                      delta,
                                      limit,
                                      (flags & 1) != 0,
                                      (flags & 2) != 0,
                                      (flags & 4) != 0,
                                      round % 2 ? std::string_view() : std::string_view("ab")};
              LineList lines;
              CutLineEqual(options, line, lines);
              std::vector<std::string> got;
              for (const auto& piece : lines) {
                for (auto& word : Words(piece))
                  got.push_back(word);
              }
              ASSERT_EQ(got, words)
                  << "CutLineEqual " << lineLength << "/" << lineCount << " '" << line << "'";
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestro
