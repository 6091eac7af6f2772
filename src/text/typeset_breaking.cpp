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
  lines.clear();
  line_ = line;
  textBegin_ = line.find_first_not_of(' ');
  if (textBegin_ == std::string_view::npos) return;
  textEnd_ = line.find_last_not_of(' ') + 1;
  std::size_t from = options_.fromEnd ? line.size() : 0;
  for (;;) {
    const bool last = CollectWindow(from);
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
    for (std::size_t i = word.begin; i < word.end; ++i)
      wide += wideLetters_.Contains(s[i]) ? 1 : 0;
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

std::size_t TypesetCutter::Length(std::size_t first, std::size_t last) const {
  return std::max(words_[first].end, words_[last].end) -
         std::min(words_[first].begin, words_[last].begin);
}

std::size_t TypesetCutter::Room(std::size_t first, std::size_t last) const {
  if (!options_.analyseWide) return width_;
  const std::int64_t wide = wideBefore_[last + 1] - wideBefore_[first];
  const std::size_t narrowing = wide >= 5 ? 2 : wide >= 1 ? 1 : 0;
  return width_ - std::min(width_, narrowing);
}

void TypesetCutter::ClassifyGaps() {
  gaps_.assign(words_.size(), 0);
  const auto text = [this](const Word& word) {
    return TrimCharView(line_.substr(word.begin, word.end - word.begin), ' ');
  };
  for (std::size_t d = 0; d + 1 < words_.size(); ++d) {
    const Word& a = words_[options_.fromEnd ? d + 1 : d];  // in text order
    const Word& b = words_[options_.fromEnd ? d : d + 1];
    const std::string_view before = text(a);
    const std::string_view previous = WordBefore(a.begin);
    const typography::BreakTraits traits = typography::BreakBetween(previous, before, text(b));
    gaps_[d] = (traits.forbidden ? kForbidden : 0) |
               (traits.afterPunctuation ? kAfterPunctuation : 0) |
               (traits.afterSentence ? kAfterSentence : 0);
  }
}

std::size_t TypesetCutter::CutWindow(bool last, LineList& lines) {
  const std::size_t m = words_.size();
  ClassifyGaps();
  best_.assign(m + 1, Cost{});
  lineLast_.assign(m, 0);
  firstLength_.assign(m, 0);
  const auto width = static_cast<std::int64_t>(width_);
  for (std::size_t i = m; i-- > 0;) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    Cost chosen{kMost, kMost, kMost, kMost};
    std::size_t chosenLast = i;
    for (std::size_t j = i; j < m; ++j) {
      const std::size_t length = Length(i, j);
      if (j > i && length > Room(i, j)) break;  // a word alone may be longer than the width
      const auto len = static_cast<std::int64_t>(length);
      Cost cost = best_[j + 1];
      ++cost.lines;
      if (j + 1 < m) {
        const std::uint8_t gap = gaps_[j];
        const bool punctuation = (gap & kAfterPunctuation) != 0;
        const auto next = static_cast<std::int64_t>(firstLength_[j + 1]);
        // The equal cut takes a break after punctuation only when the shorter line keeps 3/5
        // of the longer, or 2/5 at the end of a sentence, which an editor parts readily.
        const std::int64_t keeps = (gap & kAfterSentence) != 0 ? 2 : 3;
        const bool lopsided =
            options_.balanced && 5 * std::min(len, next) < keeps * std::max(len, next);
        cost.forbidden += (gap & kForbidden) != 0 ? 1 : 0;
        cost.plain += !punctuation || lopsided ? 1 : 0;
        if (options_.balanced) {
          cost.shape += Square(len);
        } else {
          cost.shape +=
              punctuation ? Square(len - next) : Square(std::max<std::int64_t>(width - len, 0));
        }
      } else if (options_.balanced) {
        cost.shape += Square(len);
      }
      if (cost <= chosen) {  // among equals the longer first line: lines filled in order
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
    const std::size_t j = lineLast_[i];
    const std::size_t begin = std::min(words_[i].begin, words_[j].begin);
    lines.Add(line_.substr(begin, Length(i, j)));
    i = j + 1;
  }
  if (i >= m) return 0;  // only when `last`: nothing follows
  return options_.fromEnd ? words_[i].end : words_[i].begin;
}

void TypesetCutter::CorrectThreeLines(LineList& lines) const {
  const std::size_t l1 = lines[0].size();
  const std::size_t l2 = lines[1].size();
  const std::size_t l3 = lines[2].size();
  if (l3 <= (l1 + l2) / 2 || l2 <= l1) return;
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
