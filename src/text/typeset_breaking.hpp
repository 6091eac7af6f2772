// Cutting a long subtitle line the way a Russian typesetter would: not where the rules of
// text/russian_typography.hpp keep two words together (unless no other break gives as few
// lines), after punctuation where such a break keeps every line within the width, and
// otherwise filling the lines or balancing them.
//
// Like the plain cuts of text/line_breaking.hpp it cuts at spaces only, keeps every word in
// order, never splits a word (a word longer than the width stands alone on its line) and
// gives the fewest lines the width allows (a line of over a thousand words is cut window by
// window and may take one line more at each seam). Lengths are byte counts.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/byte_set.hpp"
#include "text/line_breaking.hpp"
#include "text/russian_typography.hpp"

namespace kestro {

struct TypesetCutOptions {
  int width = 56;  // below 1 cuts as 1
  // The equal cut: lines of like length, the shorter of two at least 3/5 of the longer where
  // the rules allow. Otherwise the lines are filled up to the width, from the start or, with
  // `fromEnd`, from the end.
  bool balanced = false;
  bool fromEnd = false;
  // A three-line fill whose last line is long moves the first word of line 2 up, as the
  // plain cut's correction does, when that breaks no rule.
  bool threeLineCorrection = false;
  // Lines holding wide letters are narrowed as in the equal cut's analysis.
  bool analyseWide = false;
  std::string_view wideLetters = {};  // empty: the default set
};

// The cut, with buffers kept from one line to the next.
class TypesetCutter {
 public:
  explicit TypesetCutter(const TypesetCutOptions& options);

  // Replaces `lines` by the cut of `line`: views into `line`, valid while it lives. A line
  // without words (empty, or spaces only) gives no line.
  void Cut(std::string_view line, LineList& lines);
  // The same without the shortcuts (two lines; the sparse look at a line of one window), for
  // tests that hold the two side by side.
  void CutWithoutShortcut(std::string_view line, LineList& lines);

 private:
  // What a choice of breaks costs, compared item by item: fewer lines first, then fewer
  // breaks against the rules, then more breaks after punctuation, then the shape.
  struct Cost {
    std::int64_t lines = 0;
    std::int64_t forbidden = 0;
    std::int64_t plain = 0;  // breaks not after punctuation (balanced: or too lopsided there)
    std::int64_t shape = 0;  // room left unfilled, or lines unlike in length
    friend auto operator<=>(const Cost&, const Cost&) = default;
    friend Cost operator+(const Cost& a, const Cost& b) {
      return {a.lines + b.lines, a.forbidden + b.forbidden, a.plain + b.plain, a.shape + b.shape};
    }
  };
  struct Word {
    std::size_t begin;  // in the line; the first word of the line begins at 0
    std::size_t end;    // the last word of the line ends at the line's end
  };

  void CutLines(std::string_view line, bool shortcut, LineList& lines);
  // The cut window by window, looking at every word.
  void CutDense(bool shortcut, LineList& lines);
  // The same choice for a line of one window filled from its start, found among the few
  // words that can start a line of the fewest lines (false, and nothing done, for any
  // other line).
  bool CutSparse(LineList& lines);
  // Collects the words of one window, in the order the cut fills lines, starting at the line
  // offset `from` (from the end: ending at it). Returns whether the window reaches the last
  // word.
  bool CollectWindow(std::size_t from);
  // Cuts the window's words and commits its lines (all of them when it reaches the last
  // word, else all but the last two); returns where the next window starts.
  std::size_t CutWindow(bool last, LineList& lines);
  // What the rules say of the gap after word `d`, looked at once.
  std::uint8_t Gap(std::size_t d);
  // What a break after word `last` costs, its line `length` long and the next `nextLength`.
  Cost BreakCost(std::size_t last, std::int64_t length, std::int64_t nextLength);
  // The same for a gap the rules said `gap` of.
  [[nodiscard]] Cost CostOfBreak(std::uint8_t gap, std::int64_t length,
                                 std::int64_t nextLength) const;
  [[nodiscard]] Cost LastLineCost(std::int64_t length) const;
  // Whether words `first` to `last` make a line: within the room, or one word alone.
  [[nodiscard]] bool Fits(std::size_t first, std::size_t last) const;
  // The fast way for a window that takes exactly two lines (false, and nothing done, for any
  // other); the cut of every line count below gives the same.
  bool CutInTwo(LineList& lines);
  void AddLine(std::size_t first, std::size_t last, LineList& lines) const;
  // The word that ends before `offset`, empty when none does.
  [[nodiscard]] std::string_view WordBefore(std::size_t offset) const;
  // The length of the line of words `first` to `last` (in fill order).
  [[nodiscard]] std::size_t Length(std::size_t first, std::size_t last) const {
    return options_.fromEnd ? words_[first].end - words_[last].begin
                            : words_[last].end - words_[first].begin;
  }
  typography::WordFacts Facts(std::size_t w);
  // Sets every gap and word of the window as not yet looked at.
  void ForgetGaps();
  [[nodiscard]] std::size_t Room(std::size_t first, std::size_t last) const;
  void CorrectThreeLines(LineList& lines) const;

  TypesetCutOptions options_;
  std::size_t width_;
  std::size_t windowWords_;
  ByteSet wideLetters_;
  std::string_view line_;
  std::size_t textBegin_ = 0;  // the line without the spaces at its ends
  std::size_t textEnd_ = 0;

  // Of the window, in fill order.
  std::vector<Word> words_;
  std::vector<std::int64_t> wideBefore_;  // wide letters in the words before each word
  std::vector<std::uint16_t> facts_;      // of each word, once looked at
  std::vector<std::uint8_t> gaps_;        // what the rules say of each gap (kForbidden ...)
  struct Slot {
    Cost best;                    // of the words from this one to the window's end
    std::size_t lineLast = 0;     // the last word of that best choice's first line
    std::size_t firstLength = 0;  // the length of that line
    std::size_t farthest = 0;     // the last word of the longest line from this one
    std::size_t fewest = 0;       // the fewest lines the words from this one need
    bool reached = false;         // a line of a choice of the fewest lines starts here
  };
  std::vector<Slot> slots_;  // of each word, and one past the last

  // Of the sparse cut.
  // A sparse cut's cost as one number: the choices it compares leave as many lines, so the
  // lines count for nothing; a line of at most 2 047 bytes has at most 1 023 breaks and a
  // shape below 2^32 (each line's square below 2^22), so the fields never meet.
  static std::uint64_t SparseKey(const Cost& cost) {
    return (static_cast<std::uint64_t>(cost.forbidden) << 43) |
           (static_cast<std::uint64_t>(cost.plain) << 32) | static_cast<std::uint64_t>(cost.shape);
  }
  struct SpanSlot {
    std::uint64_t best = 0;       // of the words from this one to the line's end, as a key
    std::size_t firstLength = 0;  // of that best choice's first line
    std::size_t next = 0;         // the word that starts its second line
    std::uint8_t gap = 0;         // what the rules say of the gap before this word
  };
  std::vector<std::size_t> wordEdges_;            // where the line's words begin and end
  std::vector<std::size_t> latest_;               // the word each line starts with at the latest
  std::vector<std::size_t> soonest_;              // and at the soonest
  std::vector<typography::WordFacts> spanFacts_;  // of each word, where looked at
  std::vector<SpanSlot> spanSlots_;               // of each word
};

}  // namespace kestro
