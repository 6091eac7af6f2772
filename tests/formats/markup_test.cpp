/*
 * Checks that markup can be lifted out of subtitle lines and put back after the remaining text has
 * changed. LiftFrom takes the lines of a cue one by one, gathers their markup in one LiftedMarkup
 * and leaves the plain text; PutBack then weaves the markup into whatever lines it is given.
 * Tables fix the rules case by case, generated cues check that no piece is lost, doubled or
 * reordered, and lines of several megabytes exercise the scans.
 */
#include "formats/markup.hpp"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "support/cp1251.hpp"

namespace kestro {
namespace {

using test_support::Cp1251;

struct Lifted {
  LiftedMarkup markup;
  std::vector<std::string> plain;
};

// Clear has to come first: the markup gathers over all LiftFrom calls of a cue, so pieces of an
// earlier cue would otherwise be put back into this one. The reference to the new plain line is
// used only before the next emplace_back, which may move the strings.
void Lift(const std::vector<std::string>& lines, MarkupKind kind, Lifted& lifted) {
  lifted.markup.Clear();
  lifted.plain.clear();
  for (const std::string& line : lines) {
    std::string& plain = lifted.plain.emplace_back();
    lifted.markup.LiftFrom(line, kind, plain);
  }
}

// Leaves the markup as it is, so one lifted cue can be put back into several changed versions in
// turn.
std::string PutBack(const LiftedMarkup& markup, const std::vector<std::string>& lines,
                    std::string_view joiner = "\n") {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  std::string out = "[";  // PutBack appends
  markup.PutBack(views, joiner, out);
  EXPECT_EQ(out.front(), '[');
  return out.substr(1);
}

std::vector<std::string> Lines(std::initializer_list<std::string_view> utf8) {
  return Cp1251(utf8);
}

TEST(LiftedMarkupTest, LiftsTagsAndTakesOtherBracketsAsText) {
  struct Case {
    const char* line;
    // A brace opens markup only with a backslash after it and a closing brace to come. A tag must
    // close before another "<" starts: in "<i <b>x" the first bracket stays as text and only <b>
    // is lifted. A block is taken whole up to its brace, so the tag in "{\an8<i>}x" goes with it.
    const char* plain;
  } cases[] = {
      {"<i>Привет, как дела?</i>", "Привет, как дела?"},
      {"{\\an8}Наверху", "Наверху"},
      {"<font color=\"#ffff00\">Жёлтый</font>", "Жёлтый"},
      {"<c.yellow>как</c> <v Анна>да</v> <00:01.000>нет", "как да нет"},
      {"<B>Жирный</B><U>подчёркнутый</U>", "Жирныйподчёркнутый"},
      {"<Привет>", "<Привет>"},
      {"3 < 5 > 2", "3 < 5 > 2"},
      {"<i без конца", "<i без конца"},
      {"<i <b>x", "<i x"},
      {"<<i>>", "<>"},
      {"{без косой}", "{без косой}"},
      {"{\\an8 без конца", "{\\an8 без конца"},
      {"}{\\an8}", "}"},
      {"x}{\\an8", "x}{\\an8"},
      {"{\\an8<i>}x", "x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    Lifted lifted;
    Lift({Cp1251(c.line)}, MarkupKind::kTags, lifted);
    EXPECT_EQ(lifted.plain[0], Cp1251(c.plain)) << c.line;
    // The string_view makes this compare characters; two char pointers would compare addresses.
    // Markup must be empty exactly when nothing was taken out.
    EXPECT_EQ(lifted.markup.empty(), std::string_view(c.line) == c.plain) << c.line;
  }
}

// Here a pair of braces needs no backslash, so a plain comment is lifted too. A block runs from
// the first opening brace to the next closing one: "{{x}y" leaves "y", and the second closing
// brace in "{\b1}а{\b0}}" stays as text.
TEST(LiftedMarkupTest, LiftsOverrideBlocksAndTakesTagsAsText) {
  struct Case {
    const char* line;
    const char* plain;
  } cases[] = {
      {"{\\fad(320,689)}Привет", "Привет"},
      {"{Комментарий}Текст{\\i1}", "Текст"},
      {"Смайлик {:", "Смайлик {:"},
      {"<i>Курсив</i>", "<i>Курсив</i>"},
      {"{\\b1}а{\\b0}}", "а}"},
      {"{{x}y", "y"},
      {"{\\i1}x}{", "x}{"},
  };
  for (const Case& c : cases) {
    Lifted lifted;
    Lift({Cp1251(c.line)}, MarkupKind::kOverrideBlocks, lifted);
    EXPECT_EQ(lifted.plain[0], Cp1251(c.plain)) << c.line;
  }
}

// Where markup goes back once an operation has changed the lines, for each of the ways it
// can stand by the visible characters.
TEST(LiftedMarkupTest, PutsMarkupBackByTheCharactersItStoodBy) {
  // Places are counted in visible characters, not matched by letters: "Пока!!" has six like
  // "Привет", so the closing tags still come after the sixth. Markup before a character also keeps
  // its distance in spaces, counted back from that character. In "Привет, <i>  как</i>" the tag
  // stands two spaces before "как"; with four spaces there it leaves two on each side, and with
  // only one it goes before that one.
  struct Case {
    const char* why;
    std::vector<std::string> lines;    // as in the file
    // May hold fewer characters than the file had, or no lines at all; the markup must still all
    // come out.
    std::vector<std::string> changed;  // what an operation made of them without markup
    std::string expected;
  } cases[] = {
      {"right after a character", Lines({"<i>Привет</i>"}), Lines({"Привет!"}),
       Cp1251("<i>Привет</i>!")},
      {"right after a character, a space put after it", Lines({"<i>Привет</i>мир"}),
       Lines({"Привет мир"}), Cp1251("<i>Привет</i> мир")},
      {"between two characters an opening tag goes with the next", Lines({"Да,<i>нет</i>"}),
       Lines({"Да, нет"}), Cp1251("Да, <i>нет</i>")},
      {"between two characters a block goes with the next", Lines({"Да,{\\i1}нет"}),
       Lines({"Да,", "нет"}), Cp1251("Да,\n{\\i1}нет")},
      {"right after a character with a space after it", Lines({"Да{\\i1} нет"}),
       Lines({"Да   нет"}), Cp1251("Да{\\i1}   нет")},
      {"right after a character, the line split after it", Lines({"<i>Привет,</i> как дела?"}),
       Lines({"Привет,", "как дела?"}), Cp1251("<i>Привет,</i>\nкак дела?")},
      {"before a character, spaces kept", Lines({"Привет, <i>  как</i>"}),
       Lines({"Привет,    как"}), Cp1251("Привет,  <i>  как</i>")},
      {"before a character, fewer spaces left", Lines({"Привет, <i>  как</i>"}),
       Lines({"Привет, как"}), Cp1251("Привет,<i> как</i>")},
      {"after the last character and its spaces", Lines({"Привет <i>", "мир</i>"}),
       Lines({"Привет мир"}), Cp1251("Привет <i>мир</i>")},
      {"after the last character, its spaces gone", Lines({"Привет <i>", "мир</i>"}),
       Lines({"Привет", "мир"}), Cp1251("Привет<i>\nмир</i>")},
      {"a line of markup alone goes before the next character", Lines({"{\\an8}", "Привет"}),
       Lines({"Новый", "текст"}), Cp1251("{\\an8}Новый\nтекст")},
      {"a line of markup alone goes right before the next character",
       Lines({"  <i>", "  Привет</i>"}), Lines({"  Привет"}), Cp1251("  <i>Привет</i>")},
      {"lines joined", Lines({"<i>Привет,</i>", "<i>как дела?</i>"}), Lines({"Привет, как дела?"}),
       Cp1251("<i>Привет,</i> <i>как дела?</i>")},
      {"a line split", Lines({"{\\an8}<i>Привет, как дела?</i>"}), Lines({"Привет,", "как дела?"}),
       Cp1251("{\\an8}<i>Привет,\nкак дела?</i>")},
      {"pieces at one place keep their order", Lines({"<b><i>Привет</i></b>"}), Lines({"Пока!!"}),
       Cp1251("<b><i>Пока!!</i></b>")},
      {"what lost its place goes at the end", Lines({"Привет<i>мир</i>"}), Lines({"Привет"}),
       Cp1251("Привет<i></i>")},
      {"no text left", Lines({"<i>Привет</i>"}), {}, Cp1251("<i></i>")},
      {"empty lines are left out", Lines({"<i>Привет</i>", "мир"}), Lines({"Привет", "", "мир"}),
       Cp1251("<i>Привет</i>\nмир")},
  };
  for (const Case& c : cases) {
    Lifted lifted;
    Lift(c.lines, MarkupKind::kTags, lifted);
    EXPECT_EQ(PutBack(lifted.markup, c.changed), c.expected) << c.why;
  }
}

// The lines as they were, put back, give the text as it was, however markup and spaces
// stand on them: at the start, at the end, between words, in runs.
TEST(LiftedMarkupTest, PutsUnchangedLinesBackAsTheyWere) {
  const std::vector<std::string> cases[] = {
      Lines({"Привет <i> "}),     Lines({"  <i>  Привет  </i>  "}),
      Lines({"а  ", "<i>б</i>"}), Lines({"а <i>", "  <b>б"}),
      Lines({"а<i> <b> </b> б"}), Lines({"<i>а </i> <b> б</b>", " в "}),
  };
  for (const std::vector<std::string>& lines : cases) {
    Lifted lifted;
    Lift(lines, MarkupKind::kTags, lifted);
    std::string joined;
    for (const std::string& line : lines)
      joined += (joined.empty() ? "" : "\r\n") + line;
    // The plain lines go back untouched, so each piece must find its exact place among the spaces
    // around it.
    EXPECT_EQ(PutBack(lifted.markup, lifted.plain, "\r\n"), joined) << joined;
  }
}

// Generated cues of words, spaces and markup: the markup pieces and the text between them
// are known, so what PutBack gives can be taken apart again.
class MarkupCueGenerator {
 public:
  // A fixed seed makes a failing round come up again on the next run with the same standard
  // library.
  MarkupCueGenerator(unsigned seed, MarkupKind kind) : random_(seed), kind_(kind) {}

  struct Cue {
    std::vector<std::string> lines;
    std::vector<std::string> plain;   // the lines without markup
    std::vector<std::string> pieces;  // the markup in its order
  };

  Cue Next() {
    Cue cue;
    const int lineCount = Pick(1, 4);
    for (int l = 0; l < lineCount; ++l) {
      std::string& line = cue.lines.emplace_back();
      std::string& plain = cue.plain.emplace_back();
      const int tokens = Pick(1, 9);
      for (int t = 0; t < tokens; ++t) {
        // Of ten values four give a word, two a run of spaces and four a piece of markup. A line
        // can thus be markup and spaces alone, and neighbouring runs of spaces can add up to more
        // than three.
        const int what = Pick(0, 9);
        if (what < 4) {
          const std::string& word = Words()[Pick(0, static_cast<int>(Words().size()) - 1)];
          line += word;
          plain += word;
        } else if (what < 6) {
          const std::string spaces(static_cast<std::size_t>(Pick(1, 3)), ' ');
          line += spaces;
          plain += spaces;
        } else {
          const std::span<const std::string_view> pieces =
              kind_ == MarkupKind::kTags ? std::span<const std::string_view>(kTags)
                                         : std::span<const std::string_view>(kBlocks);
          const std::string piece = Cp1251(
              pieces[static_cast<std::size_t>(Pick(0, static_cast<int>(pieces.size()) - 1))]);
          line += piece;
          cue.pieces.push_back(piece);
        }
      }
    }
    return cue;
  }

 private:
  // Holds a brace block as well, since this kind lifts those with a backslash. The block without
  // one stands only in kBlocks.
  static constexpr std::string_view kTags[] = {
      "<i>",     "</i>",       "<b>",      "</b>",        "{\\an8}", "<font color=\"#ffff00\">",
      "</font>", "<c.yellow>", "<v Анна>", "<00:01.500>",
  };
  static constexpr std::string_view kBlocks[] = {
      "{\\fad(320,689)}", "{\\i1}", "{\\i0}", "{\\an8}", "{комментарий}", "{\\c&H00FFFF&}",
  };

  // No word may hold a bracket, or TakeApart would take it for markup. The no-break space counts
  // as a visible character, unlike the plain spaces drawn separately.
  static const std::vector<std::string>& Words() {
    static const std::vector<std::string> words =
        Cp1251({"Привет,", "как", "дела?", "-", "Хорошо.", "А", "у", "тебя?", "Ёлка", "OK",
                "\xC2\xA0", "1999", "т.е.", "..."});
    return words;
  }

  // Both bounds can come up, hence the size minus one in the calls.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::mt19937 random_;
  MarkupKind kind_;
};

// Takes `text` apart into markup pieces (the brackets occur nowhere else) and the rest.
void TakeApart(std::string_view text, std::vector<std::string>& pieces, std::string& rest) {
  for (std::size_t i = 0; i < text.size();) {
    const char close = text[i] == '<' ? '>' : text[i] == '{' ? '}' : '\0';
    if (close == '\0') {
      rest += text[i++];
      continue;
    }
    // Relies on pieces being whole. The added one takes in the closing bracket: for "<i>x" the
    // find gives 2, the end is 3 and the piece "<i>".
    const std::size_t end = text.find(close, i) + 1;
    pieces.emplace_back(text.substr(i, end - i));
    i = end;
  }
}

std::string Join(const std::vector<std::string>& lines, std::string_view joiner) {
  std::string joined;
  for (const std::string& line : lines) {
    // Leaves out empty lines as PutBack does, so the two results can be compared.
    if (line.empty()) continue;
    if (!joined.empty()) joined += joiner;
    joined += line;
  }
  return joined;
}

TEST(LiftedMarkupTest, GivesGeneratedLinesBackAndKeepsMarkupInOrderWhenTheyChange) {
  for (const MarkupKind kind : {MarkupKind::kTags, MarkupKind::kOverrideBlocks}) {
    MarkupCueGenerator generator(kind == MarkupKind::kTags ? 7 : 8, kind);
    // Used again for every round, so anything Clear left behind would show up in a later cue.
    Lifted lifted;
    for (int round = 0; round < 3000; ++round) {
      const MarkupCueGenerator::Cue cue = generator.Next();
      Lift(cue.lines, kind, lifted);
      ASSERT_EQ(lifted.plain, cue.plain);
      ASSERT_EQ(lifted.markup.empty(), cue.pieces.empty());
      // Markup from a line without visible characters moves on to the next one, which may stand on
      // another line. The exact comparison is therefore made only when every line has some.
      bool noneLeftOut = true;
      for (const std::string& plain : cue.plain)
        noneLeftOut = noneLeftOut && plain.find_first_not_of(' ') != std::string::npos;
      if (noneLeftOut) {
        ASSERT_EQ(PutBack(lifted.markup, cue.plain, "\r\n"), Join(cue.lines, "\r\n"))
            << Join(cue.lines, "|");
      }
      // What operations do: lines joined with a space, a line split at a space.
      std::vector<std::string> oneLine = {Join(cue.plain, " ")};
      std::vector<std::string> split;
      for (const std::string& plain : cue.plain) {
        // Looks from the middle on: "Привет, как" splits at byte 7, while "как дела?" has its
        // space at 3, before the middle at 4, and stays whole. A space at the very end leaves an
        // empty second line, which Join and PutBack both drop.
        const std::size_t space = plain.find(' ', plain.size() / 2);
        split.push_back(plain.substr(0, space));
        if (space != std::string::npos) split.push_back(plain.substr(space + 1));
      }
      for (const std::vector<std::string>& changed : {oneLine, split, cue.plain}) {
        std::vector<std::string> pieces;
        std::string rest;
        TakeApart(PutBack(lifted.markup, changed, "\n"), pieces, rest);
        ASSERT_EQ(pieces, cue.pieces) << Join(cue.lines, "|");
        // Placing markup must neither add nor remove a space or a line break.
        ASSERT_EQ(rest, Join(changed, "\n")) << Join(cue.lines, "|");
      }
    }
  }
}

// A line of a few megabytes made to make a careless scan go back over it again and again:
// tags that never close, braces without an end, and markup between runs of spaces.
TEST(LiftedMarkupTest, TakesLongLinesInLinearTime) {
  const std::string units[] = {"<a ", "{ ", "{\\", "x <i> ", "y <b>  ", "<i"};
  for (const std::string& unit : units) {
    // No time is measured; a scan that is not linear shows in how long the test runs.
    std::string line;
    while (line.size() < (std::size_t{4} << 20))
      line += unit;
    Lifted lifted;
    Lift({line}, MarkupKind::kTags, lifted);
    EXPECT_EQ(PutBack(lifted.markup, lifted.plain), line) << unit;
    // The same line under the other kind, where the tags are plain text.
    Lift({line}, MarkupKind::kOverrideBlocks, lifted);
    EXPECT_EQ(PutBack(lifted.markup, lifted.plain), line) << unit;
  }
  // Markup and spaces alone: every piece waits for a visible byte that never comes.
  for (const std::string unit : {"<i> ", "{\\i1} "}) {
    std::string line;
    while (line.size() < (std::size_t{4} << 20))
      line += unit;
    Lifted lifted;
    Lift({line}, MarkupKind::kTags, lifted);
    ASSERT_EQ(lifted.plain.size(), 1u);
    // Each unit leaves its one space, and the line is made of whole units, so the division is
    // exact: 4194304 bytes of "<i> " leave 1048576 spaces.
    EXPECT_EQ(lifted.plain[0], std::string(line.size() / unit.size(), ' ')) << unit;
  }
}

}  // namespace
}  // namespace kestro
