#include "text/typeset_breaking.hpp"

#include <algorithm>
#include <limits>

#include "text/russian_typography.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::uint8_t kForbidden = 1;
constexpr std::uint8_t kAfterPunctuation = 2;
constexpr std::uint8_t kAfterSentence = 4;
constexpr std::uint8_t kUnknown = 0xFF;  // not yet looked at

// The words of a cut are found window by window, so a line as long as a whole file costs
// memory for one window only. A window holds enough words for four full lines at least;
// the last two lines of a window are cut again with the words that follow.
constexpr std::size_t kWindowWords = 1024;
constexpr std::size_t kLinesKeptOpen = 2;

std::string_view Span(std::string_view first, std::string_view last) {
  return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
}

std::string_view FirstWord(std::string_view s) {
  return s.substr(0, s.find(' '));
}

std::string_view LastWord(std::string_view s) {
  const std::size_t space = s.rfind(' ');
  return space == std::string_view::npos ? s : s.substr(space + 1);
}

std::int64_t Square(std::int64_t x) {
  return x * x;
}

}  // namespace

TypesetCutter::TypesetCutter(const TypesetCutOptions& options)
    : options_(options),
      width_(static_cast<std::size_t>(std::max(options.width, 1))),
      windowWords_(std::max(kWindowWords, 4 * (width_ / 2 + 2))),
      wideLetters_(options.wideLetters.empty() ? kDefaultWideLetters : options.wideLetters) {}

void TypesetCutter::Cut(std::string_view line, LineList& lines) {
  CutLines(line, /*shortcut=*/true, lines);
}

void TypesetCutter::CutWithoutShortcut(std::string_view line, LineList& lines) {
  CutLines(line, /*shortcut=*/false, lines);
}

void TypesetCutter::CutLines(std::string_view line, bool shortcut, LineList& lines) {
  lines.clear();
  line_ = line;
  textBegin_ = line.find_first_not_of(' ');
  if (textBegin_ == std::string_view::npos) return;
  textEnd_ = line.find_last_not_of(' ') + 1;
  std::size_t from = options_.fromEnd ? line.size() : 0;
  for (;;) {
    const bool last = CollectWindow(from);
    // Most subtitles are cut into two lines: their breaks are weighed one by one.
    if (shortcut && last && lines.empty() && CutInTwo(lines)) break;
    from = CutWindow(last, lines);
    if (last) break;
  }
  if (options_.fromEnd) lines.Reverse();
  if (options_.threeLineCorrection && !options_.balanced && lines.size() == 3) {
    CorrectThreeLines(lines);
  }
}

bool TypesetCutter::CollectWindow(std::size_t from) {
  words_.clear();
  gaps_.clear();  // they belong to the words of the window before
  wideBefore_.assign(1, 0);
  const std::string_view s = line_;
  std::size_t at = from;
  for (;;) {
    Word word{};
    if (options_.fromEnd) {
      if (at <= textBegin_) return true;
      const std::size_t end = s.find_last_not_of(' ', at - 1);
      const std::size_t space = s.rfind(' ', end);
      word = {space == std::string_view::npos ? 0 : space + 1, end + 1};
      at = word.begin;
    } else {
      if (at >= textEnd_) return true;
      const std::size_t begin = s.find_first_not_of(' ', at);
      word = {begin, std::min(s.find(' ', begin), s.size())};
      at = word.end;
    }
    // The first word of the line takes the spaces before it, the last those after it.
    if (word.begin == textBegin_) word.begin = 0;
    if (word.end == textEnd_) word.end = s.size();
    words_.push_back(word);
    std::int64_t wide = 0;
    if (options_.analyseWide) {
      for (std::size_t i = word.begin; i < word.end; ++i)
        wide += wideLetters_.Contains(s[i]) ? 1 : 0;
    }
    wideBefore_.push_back(wideBefore_.back() + wide);
    if (words_.size() == windowWords_) {
      return options_.fromEnd ? at <= textBegin_ : at >= textEnd_;  // no word follows
    }
  }
}

std::string_view TypesetCutter::WordBefore(std::size_t offset) const {
  if (offset <= textBegin_) return {};
  const std::size_t end = line_.find_last_not_of(' ', offset - 1);
  const std::size_t space = line_.rfind(' ', end);
  const std::size_t begin = space == std::string_view::npos ? 0 : space + 1;
  return line_.substr(begin, end + 1 - begin);
}

std::size_t TypesetCutter::Room(std::size_t first, std::size_t last) const {
  if (!options_.analyseWide) return width_;
  return NarrowedWidth(width_, wideBefore_[last + 1] - wideBefore_[first]);
}

void TypesetCutter::ForgetGaps() {
  const std::size_t m = words_.size();
  gaps_.assign(m, kUnknown);
  facts_.resize(m);
  described_.assign(m, false);
}

const typography::WordFacts& TypesetCutter::Facts(std::size_t w) {
  if (!described_[w]) {
    const Word& word = words_[w];
    facts_[w] = typography::DescribeWord(
        TrimCharView(line_.substr(word.begin, word.end - word.begin), ' '));
    described_[w] = true;
  }
  return facts_[w];
}

std::uint8_t TypesetCutter::Gap(std::size_t d) {
  std::uint8_t& gap = gaps_[d];
  if (gap != kUnknown) return gap;
  // The two words in text order, and the one before them.
  const std::size_t before = options_.fromEnd ? d + 1 : d;
  const std::size_t after = options_.fromEnd ? d : d + 1;
  const std::size_t previous = options_.fromEnd ? d + 2 : d - 1;  // wraps when none is held
  typography::WordFacts outside;                                  // a word before the window
  const typography::WordFacts* previousFacts = nullptr;
  if (previous < words_.size()) {
    previousFacts = &Facts(previous);
  } else if (const std::string_view word = WordBefore(words_[before].begin); !word.empty()) {
    outside = typography::DescribeWord(word);
    previousFacts = &outside;
  }
  const typography::BreakTraits traits =
      typography::BreakBetween(previousFacts, Facts(before), Facts(after));
  gap = static_cast<std::uint8_t>((traits.forbidden ? kForbidden : 0) |
                                  (traits.afterPunctuation ? kAfterPunctuation : 0) |
                                  (traits.afterSentence ? kAfterSentence : 0));
  return gap;
}

TypesetCutter::Cost TypesetCutter::BreakCost(std::size_t last, std::int64_t length,
                                             std::int64_t nextLength) {
  const std::uint8_t gap = Gap(last);
  const bool punctuation = (gap & kAfterPunctuation) != 0;
  // The equal cut takes a break after punctuation only when the shorter line keeps 3/5 of
  // the longer, or 2/5 at the end of a sentence, which an editor parts readily.
  const std::int64_t keeps = (gap & kAfterSentence) != 0 ? 2 : 3;
  const bool lopsided =
      options_.balanced && 5 * std::min(length, nextLength) < keeps * std::max(length, nextLength);
  Cost cost;
  cost.forbidden = (gap & kForbidden) != 0 ? 1 : 0;
  cost.plain = !punctuation || lopsided ? 1 : 0;
  if (options_.balanced) {
    cost.shape = Square(length);
  } else if (punctuation) {
    cost.shape = Square(length - nextLength);
  } else {
    cost.shape = Square(std::max<std::int64_t>(static_cast<std::int64_t>(width_) - length, 0));
  }
  return cost;
}

TypesetCutter::Cost TypesetCutter::LastLineCost(std::int64_t length) const {
  return {.lines = 1, .shape = options_.balanced ? Square(length) : 0};
}

bool TypesetCutter::Fits(std::size_t first, std::size_t last) const {
  return first == last || Length(first, last) <= Room(first, last);
}

bool TypesetCutter::CutInTwo(LineList& lines) {
  const std::size_t m = words_.size();
  // Two lines hold at most twice the width and the space between them.
  if (m < 2 || Fits(0, m - 1) || Length(0, m - 1) > 2 * width_ + 1) return false;
  ForgetGaps();
  // The same choice as the cut of every line count makes, among the breaks that leave two
  // lines: the least cost, and among equals the longest first line.
  bool found = false;
  Cost chosen;
  std::size_t chosenLast = 0;
  for (std::size_t j = 0; j + 1 < m && Fits(0, j); ++j) {
    if (!Fits(j + 1, m - 1)) continue;
    const auto length = static_cast<std::int64_t>(Length(0, j));
    const auto next = static_cast<std::int64_t>(Length(j + 1, m - 1));
    Cost cost = BreakCost(j, length, next) + LastLineCost(next);
    ++cost.lines;
    if (!found || cost <= chosen) {
      found = true;
      chosen = cost;
      chosenLast = j;
    }
  }
  if (!found) return false;  // more than two lines
  AddLine(0, chosenLast, lines);
  AddLine(chosenLast + 1, m - 1, lines);
  return true;
}

void TypesetCutter::AddLine(std::size_t first, std::size_t last, LineList& lines) const {
  const std::size_t begin = std::min(words_[first].begin, words_[last].begin);
  lines.Add(line_.substr(begin, Length(first, last)));
}

std::size_t TypesetCutter::CutWindow(bool last, LineList& lines) {
  const std::size_t m = words_.size();
  if (gaps_.size() != m) ForgetGaps();  // what a try at two lines found still holds
  best_.assign(m + 1, Cost{});
  lineLast_.assign(m, 0);
  firstLength_.assign(m, 0);
  // Fewer lines come first, so only lines that leave the fewest lines for the rest are
  // weighed: the farthest line from each word (found as the words go) and the count of
  // lines the rest needs at least tell which.
  fewest_.assign(m + 1, 0);
  farthest_.assign(m, 0);
  for (std::size_t i = m, far = m - 1; i-- > 0;) {
    while (far > i && !Fits(i, far))
      --far;
    farthest_[i] = far;
    fewest_[i] = 1 + fewest_[far + 1];
  }
  for (std::size_t i = m; i-- > 0;) {
    Cost chosen;
    std::size_t chosenLast = farthest_[i];
    bool found = false;
    // From the longest line down, so among equals the longer first line stays: lines
    // filled in order.
    for (std::size_t j = farthest_[i] + 1; j-- > i && fewest_[j + 1] + 1 == fewest_[i];) {
      const auto length = static_cast<std::int64_t>(Length(i, j));
      Cost cost = j + 1 < m ? BreakCost(j, length, static_cast<std::int64_t>(firstLength_[j + 1])) +
                                  best_[j + 1]
                            : LastLineCost(length);
      if (j + 1 < m) ++cost.lines;
      if (!found || cost < chosen) {
        found = true;
        chosen = cost;
        chosenLast = j;
      }
    }
    best_[i] = chosen;
    lineLast_[i] = chosenLast;
    firstLength_[i] = Length(i, chosenLast);
  }

  // The lines of the best choice; a window that does not reach the end keeps its last
  // lines open for the words that follow.
  std::size_t count = 0;
  for (std::size_t i = 0; i < m; i = lineLast_[i] + 1)
    ++count;
  const std::size_t commit =
      last ? count : std::max<std::size_t>(1, count - std::min(count, kLinesKeptOpen));
  std::size_t i = 0;
  for (std::size_t k = 0; k < commit; ++k) {
    AddLine(i, lineLast_[i], lines);
    i = lineLast_[i] + 1;
  }
  if (i >= m) return 0;  // only when `last`: nothing follows
  return options_.fromEnd ? words_[i].end : words_[i].begin;
}

void TypesetCutter::CorrectThreeLines(LineList& lines) const {
  const std::size_t l1 = lines[0].size();
  const std::size_t l2 = lines[1].size();
  const std::size_t l3 = lines[2].size();
  if (!WantsThreeLineCorrection(l1, l2, l3)) return;
  const std::string_view word = FirstWord(lines[1]);
  const std::string_view joined = Span(lines[0], word);
  if (joined.size() > width_) return;
  const std::string_view rest = TrimCharView(lines[1].substr(word.size()), ' ');
  const std::string_view after = FirstWord(rest.empty() ? lines[2] : rest);
  if (typography::BreakBetween(LastWord(lines[0]), word, after).forbidden) return;
  lines.Set(0, joined);
  if (rest.empty()) {
    lines.Erase(1);  // the whole line moved up
  } else {
    lines.Set(1, rest);
  }
}

}  // namespace kestro
