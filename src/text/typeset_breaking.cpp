#include "text/typeset_breaking.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "text/russian_typography.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::uint8_t kForbidden = 1;
constexpr std::uint8_t kAfterPunctuation = 2;
constexpr std::uint8_t kAfterSentence = 4;
constexpr std::uint8_t kUnknown = 0xFF;  // not yet looked at
constexpr std::uint16_t kUnknownFacts = 0xFFFF;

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

std::uint8_t GapFlags(typography::BreakTraits traits) {
  return static_cast<std::uint8_t>((traits.forbidden ? kForbidden : 0) |
                                   (traits.afterPunctuation ? kAfterPunctuation : 0) |
                                   (traits.afterSentence ? kAfterSentence : 0));
}

std::int64_t Square(std::int64_t x) {
  return x * x;
}

// The spaces of the `count` bytes (at most 64) of `s` from `from` on, one bit each,
// gathered in a register: a store per byte would wait on the one before.
std::uint64_t SpacesOf(std::string_view s, std::size_t from, std::size_t count) {
  std::uint64_t found = 0;
  for (std::size_t i = 0; i < count; ++i)
    found |= static_cast<std::uint64_t>(s[from + i] == ' ') << i;
  return found;
}

// Where the words of `s` begin and end (`s` holds one at least), in order: the begin of word
// w at 2 w, its end at 2 w + 1 of `edges`, which is grown to hold them. Returns the count of
// words. The edges are found 64 bytes at a time from the spaces as bits.
std::size_t SplitWords(std::string_view s, std::vector<std::size_t>& edges) {
  if (edges.size() < s.size() + 1) edges.resize(s.size() + 1);  // one a byte, one at the end
  std::size_t count = 0;
  std::uint64_t carry = 0;  // the byte before the block is a word's
  // One block past the last whole one, its bytes past the end taken as spaces, closes the
  // last word.
  for (std::size_t block = 0; block <= s.size() / 64; ++block) {
    const std::size_t base = 64 * block;
    const std::size_t bytes = std::min<std::size_t>(64, s.size() - base);
    const std::uint64_t word = ~SpacesOf(s, base, bytes) &
                               (bytes == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bytes) - 1);
    std::uint64_t changes = word ^ ((word << 1) | carry);  // where words begin or end
    carry = word >> 63;
    for (; changes != 0; changes &= changes - 1)
      edges[count++] = base + static_cast<std::size_t>(std::countr_zero(changes));
  }
  return count / 2;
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
  if (!shortcut || !CutSparse(lines)) CutDense(shortcut, lines);
  if (options_.fromEnd) lines.Reverse();
  if (options_.threeLineCorrection && !options_.balanced && lines.size() == 3) {
    CorrectThreeLines(lines);
  }
}

void TypesetCutter::CutDense(bool shortcut, LineList& lines) {
  std::size_t from = options_.fromEnd ? line_.size() : 0;
  for (;;) {
    const bool last = CollectWindow(from);
    // Most subtitles are cut into two lines: their breaks are weighed one by one.
    if (shortcut && last && lines.empty() && CutInTwo(lines)) break;
    from = CutWindow(last, lines);
    if (last) break;
  }
}

bool TypesetCutter::CollectWindow(std::size_t from) {
  words_.clear();
  gaps_.clear();  // they belong to the words of the window before
  wideBefore_.assign(1, 0);
  const std::string_view s = line_;
  std::size_t at = from;
  // Words are a few bytes long: a plain scan finds their ends sooner than a search call.
  for (;;) {
    Word word{};
    if (options_.fromEnd) {
      if (at <= textBegin_) return true;
      while (s[at - 1] == ' ')
        --at;  // a word lies before: textBegin_ < at
      word.end = at;
      while (at > 0 && s[at - 1] != ' ')
        --at;
      word.begin = at;
    } else {
      if (at >= textEnd_) return true;
      while (s[at] == ' ')
        ++at;  // a word lies ahead: at < textEnd_
      word.begin = at;
      while (at < s.size() && s[at] != ' ')
        ++at;
      word.end = at;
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

inline std::size_t TypesetCutter::Room(std::size_t first, std::size_t last) const {
  if (!options_.analyseWide) return width_;
  return NarrowedWidth(width_, wideBefore_[last + 1] - wideBefore_[first]);
}

void TypesetCutter::ForgetGaps() {
  const std::size_t m = words_.size();
  gaps_.assign(m, kUnknown);
  facts_.assign(m, kUnknownFacts);
}

typography::WordFacts TypesetCutter::Facts(std::size_t w) {
  if (facts_[w] == kUnknownFacts) {
    const Word& word = words_[w];
    facts_[w] =
        typography::DescribeWord(TrimCharView(line_.substr(word.begin, word.end - word.begin), ' '))
            .flags;
  }
  return {facts_[w]};
}

std::uint8_t TypesetCutter::Gap(std::size_t d) {
  std::uint8_t& gap = gaps_[d];
  if (gap != kUnknown) return gap;
  // The two words in text order, and the one before them.
  const std::size_t before = options_.fromEnd ? d + 1 : d;
  const std::size_t after = options_.fromEnd ? d : d + 1;
  const std::size_t previous = options_.fromEnd ? d + 2 : d - 1;  // wraps when none is held
  typography::WordFacts outside;  // the word before, when the rules ask for it
  const typography::WordFacts* previousFacts = nullptr;
  const typography::WordFacts beforeFacts = Facts(before);
  if (typography::NeedsPrevious(beforeFacts)) {
    if (previous < words_.size()) {
      outside = Facts(previous);
      previousFacts = &outside;
    } else if (const std::string_view word = WordBefore(words_[before].begin); !word.empty()) {
      outside = typography::DescribeWord(word);
      previousFacts = &outside;
    }
  }
  const typography::BreakTraits traits =
      typography::BreakBetween(previousFacts, beforeFacts, Facts(after));
  gap = GapFlags(traits);
  return gap;
}

inline TypesetCutter::Cost TypesetCutter::BreakCost(std::size_t last, std::int64_t length,
                                                    std::int64_t nextLength) {
  return CostOfBreak(Gap(last), length, nextLength);
}

inline TypesetCutter::Cost TypesetCutter::CostOfBreak(std::uint8_t gap, std::int64_t length,
                                                      std::int64_t nextLength) const {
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

inline bool TypesetCutter::Fits(std::size_t first, std::size_t last) const {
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
  slots_.resize(m + 1);
  slots_[m] = Slot{};
  // Fewer lines come first, so only lines that leave the fewest lines for the rest are
  // weighed: the farthest line from each word (found as the words go) and the count of
  // lines the rest needs at least tell which.
  for (std::size_t i = m, far = m - 1; i-- > 0;) {
    while (far > i && !Fits(i, far))
      --far;
    slots_[i].farthest = far;
    slots_[i].fewest = 1 + slots_[far + 1].fewest;
    slots_[i].reached = false;
  }
  // Only the words a line of such a choice can start with are weighed, so the rules are
  // looked up at the gaps near the lines' ends alone.
  slots_[0].reached = true;
  for (std::size_t i = 0; i < m; ++i) {
    if (!slots_[i].reached) continue;
    const std::size_t rest = slots_[i].fewest - 1;
    for (std::size_t j = slots_[i].farthest + 1; j-- > i && slots_[j + 1].fewest == rest;)
      slots_[j + 1].reached = true;
  }
  for (std::size_t i = m; i-- > 0;) {
    Slot& slot = slots_[i];
    if (!slot.reached) continue;
    Cost chosen;
    std::size_t chosenLast = slot.farthest;
    bool found = false;
    // From the longest line down, so among equals the longer first line stays: lines
    // filled in order.
    const std::size_t rest = slot.fewest - 1;
    for (std::size_t j = slot.farthest + 1; j-- > i && slots_[j + 1].fewest == rest;) {
      const auto length = static_cast<std::int64_t>(Length(i, j));
      Cost cost;
      if (j + 1 < m) {
        const Slot& next = slots_[j + 1];
        cost = BreakCost(j, length, static_cast<std::int64_t>(next.firstLength)) + next.best;
        ++cost.lines;
      } else {
        cost = LastLineCost(length);
      }
      if (!found || cost < chosen) {
        found = true;
        chosen = cost;
        chosenLast = j;
      }
    }
    slot.best = chosen;
    slot.lineLast = chosenLast;
    slot.firstLength = Length(i, chosenLast);
  }

  // The lines of the best choice; a window that does not reach the end keeps its last
  // lines open for the words that follow.
  std::size_t count = 0;
  for (std::size_t i = 0; i < m; i = slots_[i].lineLast + 1)
    ++count;
  const std::size_t commit =
      last ? count : std::max<std::size_t>(1, count - std::min(count, kLinesKeptOpen));
  std::size_t i = 0;
  for (std::size_t k = 0; k < commit; ++k) {
    AddLine(i, slots_[i].lineLast, lines);
    i = slots_[i].lineLast + 1;
  }
  if (i >= m) return 0;  // only when `last`: nothing follows
  return options_.fromEnd ? words_[i].end : words_[i].begin;
}

// Where the lines of a choice of the fewest lines may start: the k-th line no later than
// the plain fill from the start starts it and no sooner than the plain fill from the end
// does, and every word between can start it. Only the words there, and the word before
// each such run, are looked at.
bool TypesetCutter::CutSparse(LineList& lines) {
  if (options_.fromEnd || options_.analyseWide) return false;
  // A line of one window: each word takes two bytes at least, with its space.
  if (line_.size() + 1 > 2 * windowWords_) return false;
  const std::string_view s = line_;
  const std::size_t size = s.size();
  const std::size_t m = SplitWords(s, wordEdges_);
  const std::size_t* const edges = wordEdges_.data();
  const auto begins = [edges](std::size_t w) { return edges[2 * w]; };
  const auto ends = [edges](std::size_t w) { return edges[2 * w + 1]; };
  // The first word takes the spaces before it, the last those after it.
  const auto from = [this](std::size_t begin) { return begin == textBegin_ ? 0 : begin; };
  const auto to = [this, size](std::size_t end) { return end == textEnd_ ? size : end; };

  // The plain fill from the start: the word each line starts with at the latest.
  latest_.clear();
  for (std::size_t first = 0;;) {
    latest_.push_back(first);
    const std::size_t room = from(begins(first)) + width_;
    if (size <= room) break;    // the rest fits
    if (first + 1 == m) break;  // one word, the last
    // The last word within the room that is not the last word, else the first alone.
    std::size_t last = first;
    while (last + 2 < m && ends(last + 1) <= room)
      ++last;
    first = last + 1;
  }
  const std::size_t count = latest_.size();
  if (count == 1) {
    lines.Add(s);
    return true;
  }
  // The plain fill from the end: the word each line starts with at the soonest.
  soonest_.resize(count);  // each line's but the first's
  for (std::size_t k = count, last = m - 1; k-- > 1;) {
    const std::size_t reach = to(ends(last));
    const std::size_t lowest = std::max(reach > width_ ? reach - width_ : 0, textBegin_ + 1);
    std::size_t first = last;  // alone when it begins below `lowest`
    while (first > 1 && begins(first - 1) >= lowest)
      --first;
    // The fills always agree; should they not, the general cut decides.
    if (first == 0 || first > latest_[k]) return false;
    soonest_[k] = first;
    last = first - 1;
  }

  // What the rules say of each word of the runs and of the word before each run (once where
  // runs meet), and of the gap before each word that may start a line.
  if (spanSlots_.size() < m) {  // grown only: most lines need no more than the one before
    spanFacts_.resize(m);
    spanSlots_.resize(m);
  }
  const auto word = [s, begins, ends](std::size_t w) {  // the edges lie in the line: no check
    return std::string_view(s.data() + begins(w), ends(w) - begins(w));
  };
  for (std::size_t k = 1, described = 0; k < count; ++k) {
    const std::size_t first = soonest_[k];
    if (first - 1 >= described) spanFacts_[first - 1] = typography::DescribeWord(word(first - 1));
    for (std::size_t w = first; w <= latest_[k]; ++w) {
      if (w >= described) spanFacts_[w] = typography::DescribeWord(word(w));
      const typography::WordFacts before = spanFacts_[w - 1];
      typography::WordFacts outside;
      const typography::WordFacts* previous = nullptr;
      if (typography::NeedsPrevious(before)) {
        if (w > first) {
          previous = &spanFacts_[w - 2];
        } else if (w >= 2) {  // not described with the runs
          outside = typography::DescribeWord(word(w - 2));
          previous = &outside;
        }
      }
      spanSlots_[w].gap = GapFlags(typography::BreakBetween(previous, before, spanFacts_[w]));
    }
    described = latest_[k] + 1;
  }

  // The choice of CutWindow, run over these words only, from the last line back. Every
  // choice weighed for one word leaves as many lines, so the costs compare as one number.
  for (std::size_t w = soonest_[count - 1]; w <= latest_[count - 1]; ++w) {
    SpanSlot& slot = spanSlots_[w];
    slot.firstLength = size - begins(w);
    slot.best = SparseKey(LastLineCost(static_cast<std::int64_t>(slot.firstLength)));
    slot.next = m;
  }
  for (std::size_t k = count - 1; k-- > 0;) {
    const std::size_t nextFirst = soonest_[k + 1];
    for (std::size_t w = k == 0 ? 0 : soonest_[k]; w <= latest_[k]; ++w) {
      SpanSlot& slot = spanSlots_[w];
      const std::size_t begin = from(begins(w));
      std::uint64_t chosen = std::numeric_limits<std::uint64_t>::max();
      std::size_t chosenNext = 0;
      // From the longest line down, as CutWindow weighs them; the first of equals stays.
      std::size_t t = latest_[k + 1];
      while (ends(t - 1) - begin > width_ && t - 1 != w)
        --t;
      for (; t >= nextFirst; --t) {
        const std::size_t length = ends(t - 1) - begin;
        const SpanSlot& next = spanSlots_[t];
        const std::uint64_t key =
            SparseKey(CostOfBreak(next.gap, static_cast<std::int64_t>(length),
                                  static_cast<std::int64_t>(next.firstLength))) +
            next.best;
        const bool better = key < chosen;  // which is as good as random: no branch
        chosen = better ? key : chosen;
        chosenNext = better ? t : chosenNext;
      }
      if (chosenNext == 0) return false;  // the fills say one always fits; else the general cut
      slot.best = chosen;
      slot.next = chosenNext;
      slot.firstLength = ends(chosenNext - 1) - begin;
    }
  }
  for (std::size_t w = 0; w < m; w = spanSlots_[w].next)
    lines.Add(s.substr(from(begins(w)), spanSlots_[w].firstLength));
  return true;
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
