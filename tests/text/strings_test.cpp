/*
 * Pins down the byte-string routines for Windows-1251 text: cutting, searching, case folding,
 * letter counting, trimming, replacing, path extensions, and integer parsing and division. Most
 * tests are tables of inputs with their exact results, weighted towards edges such as empty text,
 * embedded zero bytes and the limits of int. Positions count from 1, so 0 is free to mean "not
 * found". The case-blind searches rest on the same folding that FoldCase shows, where ё and е are
 * one letter. The last test runs many of the routines over all byte values and a megabyte of one
 * letter.
 */
#include "text/strings.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/cp1251.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace std::string_literals;
using test_support::Cp1251;
using test_support::NativePath;

// Windows-1251 spellings used below.
const std::string kYoCapital = "\xA8";               // Ё
const std::string kYoSmall = "\xB8";                 // ё
const std::string kYeSmall = "\xE5";                 // е
const std::string kElkaUpper = "\xA8\xCB\xCA\xC0";   // ЁЛКА
// Starts with 0xE5 (е) and not 0xB8 (ё): folding merges the two letters, where plain lowercasing
// keeps them apart.
const std::string kElkaFolded = "\xE5\xEB\xEA\xE0";  // елка

// The index counts from 1, and one below 1 is moved up to 1 without shortening the count: index -5
// with count 2 still gives "ab", not an empty text. A count past the end takes what is left, and
// zero or less takes nothing. The INT_MAX and INT_MIN rows matter because index + count or index -
// 1 done in int would overflow there.
TEST(SubTextTest, FollowsTheEdgeRules) {
  struct Case {
    std::string s;
    int index;
    int count;
    std::string expected;
  } cases[] = {
      {"abc", 0, 2, "ab"},     {"abc", -5, 2, "ab"},       {"abc", 3, 5, "c"},
      {"abc", 4, 1, ""},       {"abc", 2, -1, ""},         {"abc", 2, 0, ""},
      {"", 1, 1, ""},          {"abc", 1, INT_MAX, "abc"}, {"abc", INT_MIN, INT_MAX, "abc"},
      {"a\0b"s, 2, 2, "\0b"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubText(c.s, c.index, c.count), c.expected)
        << "SubText(" << c.s << ", " << c.index << ", " << c.count << ")";
  }
}

// An empty pattern is not found, giving 0, unlike std::string::find, which would report a match at
// the start. Zero bytes are ordinary bytes in both pattern and text, so lengths must come from the
// strings and not from a terminator.
TEST(FindTextTest, FindsFirstOccurrenceOrZero) {
  EXPECT_EQ(FindText("", "abc"), 0);
  EXPECT_EQ(FindText("c", "abc"), 3);
  EXPECT_EQ(FindText("a", ""), 0);
  EXPECT_EQ(FindText("b", "abcb"), 2);
  EXPECT_EQ(FindText("\0"s, "a\0b"s), 2);
  EXPECT_EQ(FindText("abcd", "abc"), 0);
  EXPECT_EQ(FindText("A", "abc"), 0);
}

TEST(LowerChar1251Test, MapsEveryByteByTheClassTable) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    char expected = c;
    // Latin capitals and А-Я lie 0x20 below their small letters, but Ё does not: 0xA8 goes to
    // 0xB8, a distance of 0x10, so it needs its own line. Comparing the int b, not the char, keeps
    // the upper range right where char is signed.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) expected = static_cast<char>(b + 0x20);
    if (b == 0xA8) expected = '\xB8';
    EXPECT_EQ(LowerChar1251(c), expected) << "byte " << b;
  }
  EXPECT_EQ(LowerChar1251('\xDF'), '\xFF');
}

// Folding goes further than LowerChar1251: Ё and ё both become е (0xE5), so a folded text is for
// comparing and not for showing. One byte gives one byte, so a position in the folded text is also
// the position in the original.
TEST(FoldCaseTest, FoldsYoAndKeepsLength) {
  EXPECT_EQ(FoldCase(kElkaUpper + " " + kYoCapital + "\xC6"),
            kElkaFolded + " " + kYeSmall + "\xE6");
  EXPECT_EQ(FoldCase(kYoSmall), kYeSmall);
  EXPECT_EQ(FoldCase("\xC5"), kYeSmall);  // Е
  EXPECT_EQ(FoldCase("MiXeD 12\0\xFF"s), "mixed 12\0\xFF"s);
  EXPECT_EQ(FoldCase(""), "");
}

TEST(CountLetterCasesTest, CountsEachClassAndComparesCapitals) {
  // The expected counts stand in the order other, upper Latin, lower Latin, upper Cyrillic, lower
  // Cyrillic. Capitals of both alphabets are added together and must outnumber the small letters:
  // "Ab Вг12" has two of each and gives false, as does the empty text with none.
  struct Case {
    std::string s;
    LetterCounts expected;
    bool capitalsWin;
  } cases[] = {
      {"ABc", {0, 2, 1, 0, 0}, true},
      {"Ab \xC2\xE3"
       "12",
       {3, 1, 1, 1, 1},
       false},  // Ab Вг12
      {"", {0, 0, 0, 0, 0}, false},
      {"\xA8\xB8\xC0", {0, 0, 0, 2, 1}, true},  // Ёё А: Ё is a capital, ё small
      {"\x80\xA9\xBF\0"s, {4, 0, 0, 0, 0}, false},
      {"HELLO", {0, 5, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    // Starts from nines so that a count added to the caller's old values, or left unset, shows up
    // as a wrong number.
    LetterCounts counts{9, 9, 9, 9, 9};
    EXPECT_EQ(CountLetterCases(c.s, counts), c.capitalsWin) << c.s;
    EXPECT_EQ(counts.other, c.expected.other) << c.s;
    EXPECT_EQ(counts.upperLatin, c.expected.upperLatin) << c.s;
    EXPECT_EQ(counts.lowerLatin, c.expected.lowerLatin) << c.s;
    EXPECT_EQ(counts.upperCyrillic, c.expected.upperCyrillic) << c.s;
    EXPECT_EQ(counts.lowerCyrillic, c.expected.lowerCyrillic) << c.s;
  }
}

// Long texts are counted 16 bytes at a time, in counters that are summed every 4080
// bytes: every byte value, past that, and a tail.
TEST(CountLetterCasesTest, LongTextsCountLikeShortOnes) {
  std::string text;
  // 21 rounds of 256 bytes make 5376, which is past one 4080-byte sum and a whole number of
  // 16-byte steps. The four letters appended below are therefore exactly the tail.
  for (int round = 0; round < 21; ++round) {
    for (int b = 0; b < 256; ++b)
      text.push_back(static_cast<char>(b));
  }
  text += "Zz\xC0\xE0";
  LetterCounts counts;
  // Each case has 21 * (26 + 33) + 2 = 1241 letters, and a tie is not a win for capitals.
  EXPECT_FALSE(CountLetterCases(text, counts));
  EXPECT_EQ(counts.upperLatin, 21 * 26 + 1);
  EXPECT_EQ(counts.lowerLatin, 21 * 26 + 1);
  // 33 is the 32 letters of 0xC0-0xDF plus Ё at 0xA8, which lies outside that range.
  EXPECT_EQ(counts.upperCyrillic, 21 * 33 + 1);
  EXPECT_EQ(counts.lowerCyrillic, 21 * 33 + 1);
  EXPECT_EQ(counts.other, 21 * (256 - 26 - 26 - 33 - 33));
}

// A capital is lowered when a joiner stands before it and a small letter or digit before the
// joiner. In а-Б-В the Б is lowered, yet В stays, because the byte before its hyphen was a capital
// in the original. Code that edits in place and then looks back at its own result would wrongly
// lower В too.
TEST(LowerCapitalsAfterJoinersTest, JudgesByTheOriginalText) {
  struct Case {
    std::string before;
    std::string after;
    bool changed;
  } cases[] = {
      {"\xE0-\xC1-\xC2", "\xE0-\xE1-\xC2", true},  // а-Б-В -> а-б-В
      {"1-\xDF", "1-\xFF", true},                  // 1-Я -> 1-я
      {"\xE0 -\xC1", "\xE0 -\xC1", false},         // а -Б
      {"\xC0-\xC1", "\xC0-\xC1", false},           // А-Б
      {"a'B a\"C a=D", "a'b a\"c a=d", true},
      {"a+B", "a+B", false},
      {"\xB8-\xA8", "\xB8-\xB8", true},  // ё-Ё
      {"", "", false},
      {"aB", "aB", false},
      {"-B", "-B", false},
  };
  for (const Case& c : cases) {
    std::string s = c.before;
    EXPECT_EQ(LowerCapitalsAfterJoiners(s), c.changed) << c.before;
    EXPECT_EQ(s, c.after) << c.before;
  }
}

// In these rows a hyphen spares the capital when the word began with one and the part after the
// hyphen is not a particle. The whole part is compared, so Тойота is kept though it starts with
// "То", and Дону is kept across the small "на". In Rock'N'Roll the last R stays in both modes
// because the N before its joiner was a capital.
TEST(LowerCapitalsAfterJoinersTest, KeepInNamesSparesOnlyHyphenatedNames) {
  struct Case {
    std::string_view before, lowered, kept;  // with kLower and with kKeepInNames
  } const cases[] = {
      {"Сан-Диего", "Сан-диего", "Сан-Диего"},
      {"Блетчли-Парк", "Блетчли-парк", "Блетчли-Парк"},
      {"Жан-Поль", "Жан-поль", "Жан-Поль"},
      {"в Нью-Йорк", "в Нью-йорк", "в Нью-Йорк"},
      {"«Нью-Йорк»", "«Нью-йорк»", "«Нью-Йорк»"},
      {"<i>Ростов-на-Дону</i>", "<i>Ростов-на-дону</i>", "<i>Ростов-на-Дону</i>"},
      {"-Жан-Поль!", "-Жан-поль!", "-Жан-Поль!"},  // a dialogue dash joined to the name
      {"кто-То", "кто-то", "кто-то"},
      // A particle after the hyphen is no name's part, even at the start of a sentence.
      {"Кто-То звонил.", "Кто-то звонил.", "Кто-то звонил."},
      {"Ну-Ка, покажи.", "Ну-ка, покажи.", "Ну-ка, покажи."},
      {"Как-Нибудь потом.", "Как-нибудь потом.", "Как-нибудь потом."},
      {"Тото-Тойота", "Тото-тойота", "Тото-Тойота"},
      {"Нина,кто-То", "Нина,кто-то", "Нина,кто-то"},  // a word starts after the comma
      {"1-Я", "1-я", "1-я"},
      {"Rock'N'Roll", "Rock'n'Roll", "Rock'n'Roll"},  // only the hyphen spares a capital
  };
  for (const Case& c : cases) {
    for (const auto hyphen : {HyphenCapitals::kLower, HyphenCapitals::kKeepInNames}) {
      const std::string before = Cp1251(c.before);
      const std::string expected = Cp1251(hyphen == HyphenCapitals::kLower ? c.lowered : c.kept);
      std::string s = before;
      // The result must say whether this mode changed the text: for Сан-Диего it is true with
      // kLower and false with kKeepInNames.
      EXPECT_EQ(LowerCapitalsAfterJoiners(s, hyphen), expected != before) << c.before;
      EXPECT_EQ(s, expected) << c.before << " hyphen " << static_cast<int>(hyphen);
    }
  }
}

// When the byte is absent, TextBeforeChar and TextAfterLastChar return the whole text, while
// TextAfterChar and TextBeforeLastChar return nothing. Callers that split a text have to allow for
// this difference.
TEST(CutAtCharTest, AbsentBytesGiveWholeTextOrNothing) {
  EXPECT_EQ(TextBeforeChar("abc", 'x'), "abc");
  EXPECT_EQ(TextBeforeLastChar("abc", 'x'), "");
  EXPECT_EQ(TextAfterLastChar("abc", 'x'), "abc");
  EXPECT_EQ(TextAfterChar("abc", 'x'), "");
  EXPECT_EQ(TextAfterChar("a.b.c", '.'), "b.c");
  EXPECT_EQ(TextBeforeLastChar("a.b.c", '.'), "a.b");
  EXPECT_EQ(TextBeforeChar("a.b.c", '.'), "a");
  EXPECT_EQ(TextAfterLastChar("a.b.c", '.'), "c");
  EXPECT_EQ(TextBeforeChar(".abc", '.'), "");
  EXPECT_EQ(TextAfterChar("abc.", '.'), "");
  EXPECT_EQ(TextAfterLastChar("abc.", '.'), "");
  EXPECT_EQ(TextAfterChar("a\0b"s, '\0'), "b");
  EXPECT_EQ(TextBeforeChar("", 'a'), "");
  EXPECT_EQ(TextAfterLastChar("", 'a'), "");
}

TEST(TrimAndCollapseTest, HandleRunsAtEveryPlace) {
  EXPECT_EQ(TrimChar("  ", ' '), "");
  EXPECT_EQ(TrimChar(" a b ", ' '), "a b");
  EXPECT_EQ(TrimChar("xxaxx", 'x'), "a");
  EXPECT_EQ(TrimChar("", ' '), "");
  // Collapsing does not trim: a run at either end shrinks to one space and stays.
  EXPECT_EQ(CollapseSpaces("a   b  "), "a b ");
  EXPECT_EQ(CollapseSpaces("   "), " ");
  EXPECT_EQ(CollapseSpaces(""), "");
  EXPECT_EQ(CollapseCharRuns("/a///b//", '/'), "/a/b/");
  EXPECT_EQ(CollapseCharRuns("\0\0a\0"s, '\0'), "\0a\0"s);
  EXPECT_EQ(RemoveChar("\0a\0b\0"s, '\0'), "ab");
  EXPECT_EQ(RemoveChar("abc", 'x'), "abc");
  // Holds the in-place forms to the results of the copying ones, so a change to one of a pair must
  // be made to the other.
  for (const std::string text : {"", " ", "   ", " a  b ", "a b", "ab  ", "  ab"}) {
    std::string inPlace = text;
    TrimCharInPlace(inPlace, ' ');
    EXPECT_EQ(inPlace, TrimChar(text, ' ')) << text;
    inPlace = text;
    CollapseSpacesInPlace(inPlace);
    EXPECT_EQ(inPlace, CollapseSpaces(text)) << text;
  }
  // The literal is split because a hex escape takes in every hex digit after it, and "\x96b" would
  // be read as one number.
  EXPECT_EQ(ReplaceChar('\x96', '-',
                        "a\x96"
                        "b\x96"),
            "a-b-");
}

// An empty pattern leaves the text unchanged; treating it as a match would never move the scan
// forward. With ignoreCase the pattern is folded as well as the text, which is how ё finds Ё, Е
// and е.
TEST(ReplaceTextTest, ReplacesLeftToRightWithoutRescanning) {
  struct Case {
    std::string pattern, replacement, s;
    bool ignoreCase;
    std::string expected;
  } cases[] = {
      {"<I>", "", "a<i>b<I>c", true, "abc"},
      {"<I>", "", "a<i>b<I>c", false, "a<i>bc"},
      {"", "x", "abc", false, "abc"},
      {"a", "aa", "aaa", false, "aaaaaa"},  // the replacement is not scanned again
      {"aa", "b", "aaa", false, "ba"},      // no overlap
      {"x", "y", "", false, ""},
      {"\xB8", "1", "\xA8\xC5\xE5", true, "111"},  // ё matches Ё, Е and е
      {"AB", "-", "xaBy", true, "x-y"},            // bytes outside matches are copied as they were
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceText(c.pattern, c.replacement, c.s, c.ignoreCase), c.expected)
        << c.pattern << " in " << c.s;
  }
}

// An empty pattern neither occurs nor is a prefix, in line with FindText.
TEST(PosNoCaseTest, ComparesFolded) {
  EXPECT_EQ(PosNoCase("\xB8\xE6", "\xA8\xC6\xC8\xCA"), 1);  // ёж in ЁЖИК
  EXPECT_EQ(PosNoCase("TXT", "film.txt"), 6);
  EXPECT_EQ(PosNoCase("", "abc"), 0);
  EXPECT_TRUE(StartsWithNoCase("<I> x", "<i>"));
  EXPECT_FALSE(StartsWithNoCase("x<i>", "<i>"));
  EXPECT_FALSE(StartsWithNoCase("<i", "<i>"));
  EXPECT_FALSE(StartsWithNoCase("abc", ""));
}

// Empty items still count, so n items get n - 1 separators: "a", "" and "b" give two spaces in a
// row.
TEST(JoinLinesTest, PutsSeparatorBetweenItems) {
  EXPECT_EQ(JoinLines({"a", "", "b"}, " "), "a  b");
  EXPECT_EQ(JoinLines({}, " "), "");
  EXPECT_EQ(JoinLines({"only"}, ", "), "only");
  EXPECT_EQ(JoinLines({"", ""}, "-"), "-");
}

TEST(FileNameTest, JoinsAndReplacesExtensions) {
  EXPECT_EQ(JoinPath(NativePath("/dir"), "x.ini"), NativePath("/dir/x.ini"));
  EXPECT_EQ(JoinPath(NativePath("/dir/"), "x.ini"), NativePath("/dir/x.ini"));
  EXPECT_EQ(JoinPath("", "x.ini"), NativePath("/x.ini"));
  EXPECT_EQ(ExtractExt("a.txt"), "txt");
  EXPECT_EQ(ExtractExt("x.tx"), "");
  EXPECT_EQ(ExtractExt("/noext"), "/noext");
  EXPECT_EQ(ExtractExt("/subs/FILM.TXT"), "TXT");
  // The last dot of the whole path decides, even one in a folder's name.
  EXPECT_EQ(ExtractExt("/a.b/film"), "b/film");

  struct Case {
    std::string path, ext;
    ExtReplacement kind;
    std::string expected;
  };
  constexpr auto kDot = ExtReplacement::kDotAndExt;
  constexpr auto kMask = ExtReplacement::kMaskTail;
  // The path is cut at its last dot, dot included. kDotAndExt then adds a dot and the extension,
  // while kMaskTail adds the mask without its leading "*", so an empty mask just strips the
  // extension. The four-byte path gives an empty result, and the five-byte one is already
  // processed.
  const Case cases[] = {
      {"/a/film.txt", "*.log", kMask, "/a/film.log"},
      {"/a/film.txt", "out", kDot, "/a/film.out"},
      {"/subs/*.txt", "out", kDot, "/subs/*.out"},
      {"abcd", "out", kDot, ""},
      {"abcde", "out", kDot, ".out"},  // no dot: everything is the tail
      {"/a.b/film", "out", kDot, "/a.out"},
      {"/a/film.out", "*.len", kMask, "/a/film.len"},
      {"/a/film.txt", "", kMask, "/a/film"},
      {"/a/film.", "out", kDot, "/a/film.out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceFileExt(c.path, c.ext, c.kind), c.expected) << c.path << " " << c.ext;
  }
}

// Leading spaces and one sign are accepted, but not trailing spaces, tabs or a sign before "$".
// Decimals must fit a signed 32-bit int, while hex may fill all 32 bits, so $FFFFFFFF passes. The
// value sets the limit and not the number of digits, since leading zeros are allowed.
TEST(IsIntegerTest, AcceptsDecimalAndDollarHexWithinRange) {
  struct Case {
    std::string s;
    bool expected;
  } cases[] = {
      {" 12", true},
      {"12 ", false},
      {"-0", true},
      {"$1F", true},
      {"2147483648", false},
      {"-2147483648", true},
      {"2147483647", true},
      {"-2147483649", false},
      {"", false},
      {"+", false},
      {"-", false},
      {"$", false},
      {"$FFFFFFFF", true},
      {"$100000000", false},
      {"-$1", false},
      {"$00000000001", true},
      {"0000000000012", true},
      {"\t1", false},
      {"1a", false},
      {"+7", true},
      {"99999999999999999999", false},
      {"  ", false},
      {"\0"s, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsInteger(c.s), c.expected) << "'" << c.s << "'";
}

// Division in C++ drops the fraction, which already rounds a negative quotient up (-7 / 2 is -3);
// only a positive inexact one needs 1 added. The usual (a + b - 1) / b would overflow for INT_MAX
// / 2. A zero divisor gives 0, and INT_MIN / -1, which does not fit an int, gives INT_MAX.
TEST(CeilDivTest, RoundsTowardPositiveInfinity) {
  struct Case {
    int a, b, expected;
  } cases[] = {
      {7, 2, 4},
      {8, 2, 4},
      {-7, 2, -3},
      {0, 5, 0},
      {5, 0, 0},
      {7, -2, -3},
      {-7, -2, 4},
      {1, 3, 1},
      {-1, 3, 0},
      {INT_MIN, -1, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MIN, 1, INT_MIN},
      {INT_MAX, 2, 1073741824},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CeilDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
  }
}

// Every routine over every byte value and a long text: no crash, and length-keeping
// routines keep the length.
TEST(TotalityTest, EveryByteAndLongTexts) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  const std::string longText(1 << 20, '\xC0');
  for (const std::string& s : {all, longText, std::string()}) {
    EXPECT_EQ(FoldCase(s).size(), s.size());
    EXPECT_EQ(ReplaceChar('a', 'b', s).size(), s.size());
    std::string copy = s;
    LowerCapitalsAfterJoiners(copy);
    EXPECT_EQ(copy.size(), s.size());
    EXPECT_LE(CollapseCharRuns(s, '\xC0').size(), s.size());
    EXPECT_LE(TrimChar(s, '\0').size(), s.size());
    (void)ReplaceText("\xC0", "xy", s, true);
    (void)IsInteger(s);
    (void)ExtractExt(s);
    (void)ReplaceFileExt(s, "out", ExtReplacement::kDotAndExt);
  }
  // 0xE0 is the small form of 0xC0, so every byte matches and the result is empty.
  EXPECT_EQ(ReplaceText("\xE0", "", longText, true), "");
  EXPECT_EQ(CollapseCharRuns(longText, '\xC0'), "\xC0");
}

}  // namespace
}  // namespace kestro
