// Cutting a long subtitle line into shorter lines, at spaces only.
//
// Lengths are byte counts (style tags count like any byte). A word is never split: a word
// longer than the width stands whole on a line of its own. Every cut ends and keeps every
// word of the line in order, whatever the arguments; widths below 1 cut as width 1.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The lines of a cut, in order. A line is a view: into the text that was cut (valid while
// that text is), or into a text the list keeps itself (lines joined from two pieces, and
// every line of a copied list). So a cut into many pieces copies no piece.
class LineList {
 public:
  using const_iterator = std::pmr::vector<std::string_view>::const_iterator;

  LineList() = default;
  // The views of the lines are kept in `memory` (the texts of joined lines on the heap).
  explicit LineList(std::pmr::memory_resource* memory) : lines_(memory) {}
  LineList(std::initializer_list<std::string_view> lines) { AddCopies(lines); }
  explicit LineList(std::span<const std::string> lines) { AddCopies(lines); }
  LineList(const LineList& other) { AddCopies(other.lines_); }
  LineList& operator=(const LineList& other);
  // A moved list keeps its kept texts where they are, so its views stay valid.
  LineList(LineList&&) noexcept = default;
  LineList& operator=(LineList&&) noexcept = default;
  ~LineList() = default;

  [[nodiscard]] std::size_t size() const noexcept { return lines_.size(); }
  [[nodiscard]] bool empty() const noexcept { return lines_.empty(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const { return lines_[i]; }
  [[nodiscard]] std::string_view front() const { return lines_.front(); }
  [[nodiscard]] std::string_view back() const { return lines_.back(); }
  [[nodiscard]] const_iterator begin() const noexcept { return lines_.begin(); }
  [[nodiscard]] const_iterator end() const noexcept { return lines_.end(); }

  void clear() noexcept;
  void Reserve(std::size_t count) { lines_.reserve(count); }
  // Appends a view; its text must outlive the list's use of it.
  void Add(std::string_view line) { lines_.push_back(line); }
  // Line `i` becomes a view into another text (again one that outlives the list's use).
  void Set(std::size_t i, std::string_view line) { lines_[i] = line; }
  // Line `i` becomes `text`, kept by the list.
  void SetKept(std::size_t i, std::string text) { lines_[i] = Keep(std::move(text)); }
  void Erase(std::size_t i);
  void Truncate(std::size_t count) { lines_.resize(std::min(count, lines_.size())); }
  void Reverse();

  friend bool operator==(const LineList& a, const LineList& b) { return a.lines_ == b.lines_; }
  friend bool operator==(const LineList& a, const std::vector<std::string>& b);

 private:
  template <typename Lines>
  void AddCopies(const Lines& lines) {
    for (const auto& line : lines)
      lines_.push_back(Keep(std::string(line)));
  }
  std::string_view Keep(std::string text);

  std::pmr::vector<std::string_view> lines_;
  std::deque<std::string> kept_;  // a deque never moves what it holds
};

// The letters counted as wide when no set is given: жЖмМфФшШщЩыЫюЮ in Windows-1251.
inline constexpr std::string_view kDefaultWideLetters =
    "\xE6\xC6\xEC\xCC\xF4\xD4\xF8\xD8\xF9\xD9\xFB\xDB\xFE\xDE";

// How many bytes of `s` are wide letters; an empty `letters` stands for the default
// жЖмМфФшШщЩыЫюЮ: CountWideLetters("", "Шуба жука") == 2.
[[nodiscard]] int CountWideLetters(std::string_view letters, std::string_view s);

// The width a piece of `width` bytes holding `wide` wide letters is narrowed to by the
// wide-letter analysis: one byte less for one to four of them, two for five or more.
[[nodiscard]] std::size_t NarrowedWidth(std::size_t width, std::int64_t wide);

// Whether the three-line correction moves the first word of line 2 up, for lines of these
// lengths: the last line is longer than the mean of the first two, and line 2 longer than
// line 1.
[[nodiscard]] bool WantsThreeLineCorrection(std::size_t l1, std::size_t l2, std::size_t l3);

// Reverses the order of the lines in place.
void ReverseLines(LineList& lines);

// The cuts put into `lines` views into `line` (and texts of their own for joined lines):
// use them while `line` lives, or copy the list.

// What the plain cut does to its result besides cutting (the setting BreakMode keeps it as
// its number). Any other value acts as kNoCorrection.
enum class LineBreakMode : int {
  kNoCorrection = 0,
  // A three-line result whose last line is long moves the first word of line 2 up.
  kThreeLineCorrection = 1,
};

// The plain cut: pieces of at most `width` bytes where the words allow, filled from the
// start or, with `fromEnd`, from the end, then corrected as `breakMode` says (the first word
// moves up only when it fits). An empty line or a single space leaves `lines` as it was.
void CutLine(int width, LineBreakMode breakMode, bool fromEnd, std::string_view line,
             LineList& lines);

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
