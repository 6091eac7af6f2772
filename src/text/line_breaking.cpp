#include "text/line_breaking.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "text/byte_set.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The text from the start of `first` to the end of `last`, two views into one line with
// `first` standing before `last`.
std::string_view Span(std::string_view first, std::string_view last) {
  return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
}

// `a`, a space, `b`.
std::string Joined(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + 1 + b.size());
  joined.append(a).append(1, ' ').append(b);
  return joined;
}

std::string_view Wide(std::string_view letters) {
  return letters.empty() ? kDefaultWideLetters : letters;
}

// The wide-letter analysis of a cutting pass: narrower pieces for wide letters, and a cut
// right after the last comma or full stop when one stands far enough into the piece.
struct Analysis {
  ByteSet wideLetters;

  [[nodiscard]] int Count(std::string_view s) const {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [&](char c) { return wideLetters.Contains(c); }));
  }
  [[nodiscard]] static std::size_t Narrowed(std::size_t width, int wide) {
    return NarrowedWidth(width, wide);
  }
};

bool IsCutMark(char c) {
  return c == ' ' || c == ',' || c == '.';
}

// One cutting pass from the start: pieces are appended to `out` in text order.
void PassFromStart(std::size_t width, const Analysis* analysis, std::string_view rest,
                   LineList& out) {
  const std::size_t preferFrom = 2 * (width / 3);
  while (rest.size() > width) {
    std::size_t w = width;
    std::string_view piece = rest.substr(0, w);
    if (analysis != nullptr) {
      w = Analysis::Narrowed(width, analysis->Count(piece));
      piece = rest.substr(0, w);
      if (!piece.empty() && !IsCutMark(piece.back())) {
        const std::size_t comma = piece.rfind(',');
        const std::size_t stop = piece.rfind('.');
        const std::size_t a = comma == kNone ? 0 : comma;
        const std::size_t b = stop == kNone ? 0 : stop;
        if ((a != 0 || b != 0) && (a >= preferFrom || b >= preferFrom)) {
          w = std::max(a, b) + 1;  // end the piece with the later mark
          piece = piece.substr(0, w);
        }
      }
    }
    rest.remove_prefix(w);

    if (!piece.empty() && piece.back() == ' ') {
      piece.remove_suffix(1);
    } else if (!rest.empty() && rest.front() == ' ') {
      rest.remove_prefix(1);
    } else {
      // The cut falls inside a word: the word goes back to the rest.
      const std::size_t space = piece.rfind(' ');
      const std::string_view word = space == kNone ? piece : piece.substr(space + 1);
      const std::size_t keep = space == kNone ? 0 : space;
      if (keep > 0) {
        piece = piece.substr(0, keep);
        rest = Span(word, rest);
      } else {
        // Nothing before the word: the whole word, however long, makes the piece.
        const std::string_view text = Span(word, rest);
        const std::size_t end = text.find(' ');
        piece = text.substr(0, end);
        rest = end == kNone ? std::string_view() : text.substr(end + 1);
      }
    }
    out.Add(piece);
  }
  if (!rest.empty()) out.Add(rest);
}

// The mirror image: pieces are taken from the end and appended last one first.
void PassFromEnd(std::size_t width, const Analysis* analysis, std::string_view rest,
                 LineList& out) {
  const std::size_t preferFrom = 2 * (width / 3);
  while (rest.size() > width) {
    std::size_t w = width;
    std::string_view piece = rest.substr(rest.size() - w);
    if (analysis != nullptr) {
      w = Analysis::Narrowed(width, analysis->Count(piece));
      piece = rest.substr(rest.size() - w);
      if (!piece.empty() && !IsCutMark(piece.front())) {
        const std::size_t comma = piece.find(',');
        const std::size_t stop = piece.find('.');
        // The lengths of what follows the first comma and the first full stop.
        const std::size_t a = comma == kNone ? 0 : piece.size() - comma - 1;
        const std::size_t b = stop == kNone ? 0 : piece.size() - stop - 1;
        if ((a != 0 || b != 0) && (a >= preferFrom || b >= preferFrom)) {
          const std::size_t mark = b >= a ? stop : comma;
          const std::size_t after = std::max(a, b);
          w = after - (piece[mark + 1] == ' ' ? 1 : 0);  // start after the earlier mark
          piece = piece.substr(piece.size() - w);
        }
      }
    }
    rest.remove_suffix(w);

    if (!piece.empty() && piece.front() == ' ') {
      piece.remove_prefix(1);
    } else if (!rest.empty() && rest.back() == ' ') {
      rest.remove_suffix(1);
    } else {
      const std::size_t space = piece.find(' ');
      const std::string_view word = piece.substr(0, space);
      const std::size_t keep = space == kNone ? 0 : piece.size() - space - 1;
      if (keep > 0) {
        piece = piece.substr(space + 1);
        rest = rest.empty() ? word : Span(rest, word);
      } else {
        const std::string_view text = rest.empty() ? word : Span(rest, word);
        const std::size_t start = text.rfind(' ');
        piece = start == kNone ? text : text.substr(start + 1);
        rest = start == kNone ? std::string_view() : text.substr(0, start);
      }
    }
    out.Add(piece);
  }
  if (!rest.empty()) out.Add(rest);
}

// Appends the cut of `line` at `width` to the empty `out`, in text order.
void CuttingPass(int width, bool fromEnd, const Analysis* analysis, std::string_view line,
                 LineList& out) {
  // Below 1 a width has no meaning; as 1 it still ends and keeps every word.
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  out.Reserve(out.size() + line.size() / std::max<std::size_t>(w, 16) + 2);  // a hint
  if (fromEnd) {
    PassFromEnd(w, analysis, line, out);
    out.Reverse();
  } else {
    PassFromStart(w, analysis, line, out);
  }
}

// Longest div shortest; 0 when a line is empty.
int Disbalance(const LineList& lines) {
  if (lines.empty()) return 0;
  const auto [shortest, longest] = std::minmax_element(
      lines.begin(), lines.end(),
      [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  if (shortest->empty()) return 0;
  return static_cast<int>(longest->size() / shortest->size());
}

// The lines a cut at the full line length needs at least (at least 1).
std::int64_t LinesNeeded(std::int64_t length, int lineLength) {
  return std::max<std::int64_t>(1, (length + lineLength - 1) / lineLength);
}

int Length(std::string_view s) {
  return static_cast<int>(std::min<std::size_t>(s.size(), INT32_MAX));
}

// The steps of the equal cut, sharing its arguments and its list.
class EqualCut {
 public:
  EqualCut(const EqualCutOptions& options, std::string_view line, LineList& lines)
      : options_(options),
        lineLength_(std::max(options.lineLength, 1)),
        length_(static_cast<std::int64_t>(line.size())),
        line_(line),
        lines_(lines),
        analysis_{ByteSet(Wide(options.wideLetters))} {}

  void Run() {
    lines_.clear();
    need_ = LinesNeeded(length_, lineLength_);
    width_ = EqualCutWidth(options_, line_.size());
    const int disbalance = CutAtWidth(width_);
    if (!options_.reCut) return;
    if (disbalance >= options_.disbalanceLimit) {
      RebalanceCut();
      MergeShortEnd(options_, lines_);
    }
    const auto count = static_cast<std::int64_t>(lines_.size());
    if (count > options_.lineCount || count > need_) {
      // The three-line correction applies exactly when one line was asked for.
      const LineBreakMode mode = options_.lineCount == 1 ? LineBreakMode::kThreeLineCorrection
                                                         : LineBreakMode::kNoCorrection;
      CutLine(lineLength_, mode, options_.fromEnd, line_, lines_);
    }
  }

 private:
  // Replaces the list by the cut at `width`; returns its disbalance.
  int CutAtWidth(int width) {
    lines_.clear();
    CuttingPass(width, options_.fromEnd, options_.analyseWide ? &analysis_ : nullptr, line_,
                lines_);
    return Disbalance(lines_);
  }

  void RebalanceCut() {
    const int shorter = lineLength_ - 3;
    if (static_cast<std::int64_t>(lines_.size()) > options_.lineCount) {
      if (width_ < lineLength_) CutAtWidth(lineLength_);
      return;
    }
    int shortest = INT32_MAX;
    int longest = 0;
    int jumps = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      shortest = std::min(shortest, Length(lines_[i]));
      longest = std::max(longest, Length(lines_[i]));
      if (i > 0 && std::abs(Length(lines_[i]) - Length(lines_[i - 1])) > options_.deltaSym) ++jumps;
    }
    if (jumps > 1) {
      if (shorter != width_) CutAtWidth(shorter);
      return;
    }
    const auto count = static_cast<std::int64_t>(lines_.size());
    if (count > need_) {
      if (67 * static_cast<std::int64_t>(lineLength_) >= 100 * static_cast<std::int64_t>(longest)) {
        MoveWords();
      } else if (shorter != width_) {
        CutAtWidth(shorter);
      }
      return;
    }
    if (static_cast<std::int64_t>(longest) - shortest > options_.deltaSym) {
      std::int64_t balanced = (static_cast<std::int64_t>(longest) + shortest) / 2 + 1;
      if (count * balanced > length_) {
        balanced = std::min<std::int64_t>(balanced, lineLength_);
        if (balanced != width_) CutAtWidth(static_cast<int>(balanced));
      }
    }
  }

  // Each line gives its first word (from the end: its last word) to the line before it
  // (after it) when that fits in the line length.
  void MoveWords() {
    if (lines_.empty()) return;
    if (options_.fromEnd) lines_.Reverse();
    // In place: the lines before `last` are done, words move into `last`, and line i is
    // read before anything is written at i.
    std::size_t last = 0;
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      const std::string_view line = lines_[i];
      // From the start the first word moves up; from the end the last word moves down.
      const std::size_t space = options_.fromEnd ? line.rfind(' ') : line.find(' ');
      const std::string_view word = space == kNone     ? line
                                    : options_.fromEnd ? line.substr(space + 1)
                                                       : line.substr(0, space);
      const std::string_view remainder = space == kNone     ? std::string_view()
                                         : options_.fromEnd ? line.substr(0, space)
                                                            : line.substr(space + 1);
      const std::string_view into = lines_[last];
      if (static_cast<std::int64_t>(into.size()) + 1 + static_cast<std::int64_t>(word.size()) <=
          lineLength_) {
        lines_.SetKept(last, options_.fromEnd ? Joined(word, into) : Joined(into, word));
        if (!remainder.empty()) lines_.Set(++last, remainder);
      } else {
        lines_.Set(++last, line);
      }
    }
    lines_.Truncate(last + 1);
    if (options_.fromEnd) lines_.Reverse();
  }

  const EqualCutOptions& options_;
  const int lineLength_;
  const std::int64_t length_;
  const std::string_view line_;
  LineList& lines_;
  const Analysis analysis_;
  std::int64_t need_ = 1;
  int width_ = 1;
};

}  // namespace

std::size_t NarrowedWidth(std::size_t width, std::int64_t wide) {
  if (wide >= 5) return width - std::min<std::size_t>(width, 2);
  if (wide >= 1) return width - std::min<std::size_t>(width, 1);
  return width;
}

bool WantsThreeLineCorrection(std::size_t l1, std::size_t l2, std::size_t l3) {
  return l3 > (l1 + l2) / 2 && l2 > l1;
}

int CountWideLetters(std::string_view letters, std::string_view s) {
  return Analysis{ByteSet(Wide(letters))}.Count(s);
}

LineList& LineList::operator=(const LineList& other) {
  if (this != &other) *this = LineList(other);
  return *this;
}

void LineList::clear() noexcept {
  lines_.clear();
  kept_.clear();
}

void LineList::Erase(std::size_t i) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void LineList::Reverse() {
  std::reverse(lines_.begin(), lines_.end());
}

std::string_view LineList::Keep(std::string text) {
  kept_.push_back(std::move(text));
  return kept_.back();
}

bool operator==(const LineList& a, const std::vector<std::string>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void ReverseLines(LineList& lines) {
  lines.Reverse();
}

void CutLine(int width, LineBreakMode breakMode, bool fromEnd, std::string_view line,
             LineList& lines) {
  if (line.empty() || line == " ") return;
  lines.clear();
  CuttingPass(width, fromEnd, nullptr, line, lines);
  if (breakMode != LineBreakMode::kThreeLineCorrection || lines.size() != 3) return;

  // Three-line correction: a long last line pulls the first word of line 2 up.
  const std::size_t l1 = lines[0].size();
  const std::size_t l2 = lines[1].size();
  const std::size_t l3 = lines[2].size();
  if (!WantsThreeLineCorrection(l1, l2, l3)) return;
  const std::size_t space = lines[1].find(' ');
  const std::string_view firstWord = lines[1].substr(0, space);
  if (static_cast<std::int64_t>(l1 + 1 + firstWord.size()) > std::max(width, 1)) return;
  lines.SetKept(0, Joined(lines[0], firstWord));
  if (space == kNone) {
    lines.Erase(1);  // the whole line moved up; no empty line is left
  } else {
    lines.Set(1, lines[1].substr(space + 1));
  }
}

void CutLineEqual(const EqualCutOptions& options, std::string_view line, LineList& lines) {
  EqualCut(options, line, lines).Run();
}

int EqualCutWidth(const EqualCutOptions& options, std::size_t length) {
  const int lineLength = std::max(options.lineLength, 1);
  const auto size = static_cast<std::int64_t>(length);
  const std::int64_t need = LinesNeeded(size, lineLength);
  if (options.lineCount < need) return lineLength;
  const std::int64_t width = size / need + 2;
  if (width > lineLength) return lineLength;
  if (67 * static_cast<std::int64_t>(lineLength) >= 100 * width) {
    return static_cast<int>((8 * static_cast<std::int64_t>(lineLength) + 5) / 10);  // 4L/5
  }
  return static_cast<int>(width);
}

void MergeShortEnd(const EqualCutOptions& options, LineList& lines) {
  if (lines.size() < 2) return;
  const std::size_t first = options.fromEnd ? 0 : lines.size() - 2;
  const std::string_view head = lines[first];
  const std::string_view tail = lines[first + 1];
  auto limit = static_cast<std::size_t>(std::max(options.lineLength, 1));
  if (options.analyseWide) {
    const Analysis analysis{ByteSet(Wide(options.wideLetters))};
    limit = Analysis::Narrowed(limit, analysis.Count(head) + analysis.Count(tail));
  }
  if (head.size() + 1 + tail.size() > limit) return;
  lines.SetKept(first, Joined(head, tail));
  lines.Erase(first + 1);
}

}  // namespace kestro
