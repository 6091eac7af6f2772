// Cutting a long subtitle line into shorter lines, at spaces only.
//
// Lengths are byte counts (style tags count like any byte). A word is never split: a word
// longer than the width stands whole on a line of its own. Every cut ends and keeps every
// word of the line in order, whatever the arguments; widths below 1 cut as width 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestro {

using LineList = std::vector<std::string>;

// The letters counted as wide when no set is given: жЖмМфФшШщЩыЫюЮ in Windows-1251.
inline constexpr std::string_view kDefaultWideLetters =
    "\xE6\xC6\xEC\xCC\xF4\xD4\xF8\xD8\xF9\xD9\xFB\xDB\xFE\xDE";

// How many bytes of `s` are wide letters; an empty `letters` stands for the default
// жЖмМфФшШщЩыЫюЮ: CountWideLetters("", "Шуба жука") == 2.
[[nodiscard]] int CountWideLetters(std::string_view letters, std::string_view s);

// Reverses the order of the lines in place.
void ReverseLines(LineList& lines);

// The plain cut: pieces of at most `width` bytes where the words allow, filled from the
// start or, with `fromEnd`, from the end. With `breakMode` 1, a three-line result whose
// last line is long moves the first word of line 2 up when it fits. An empty line or a
// single space leaves `lines` as it was.
void CutLine(int width, int breakMode, bool fromEnd, std::string_view line, LineList& lines);

struct EqualCutOptions {
  int lineLength = 56;      // the width of the plain cut
  int lineCount = 1;        // the lines wanted
  int deltaSym = 0;         // the tolerance of the re-cut
  int disbalanceLimit = 0;  // longest div shortest from which a re-cut re-balances
  bool fromEnd = false;
  bool analyseWide = false;  // narrow pieces with wide letters, prefer cuts after , and .
  bool reCut = false;
  std::string_view wideLetters;  // empty: the default set
};

// The equal cut: into about `lineCount` lines of similar length, re-cut and re-balanced
// when asked, falling back to the plain cut at the full line length when that gives too
// many lines.
void CutLineEqual(const EqualCutOptions& options, std::string_view line, LineList& lines);

// Steps of the equal cut, open for tests.

// The width the equal cut starts from for a line of `length` bytes: the full line length
// when more lines than lineCount are needed, else the length shared out plus 2, or 4/5 of
// the line length when that is at most 0.67 of it.
[[nodiscard]] int EqualCutWidth(const EqualCutOptions& options, std::size_t length);

// Joins the two lines at the short end (the last two; from the end, the first two) when
// they fit in the line length, narrowed for wide letters when analyseWide is on.
void MergeShortEnd(const EqualCutOptions& options, LineList& lines);

}  // namespace kestro
