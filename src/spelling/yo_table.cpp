/*
 * Expands the two word lists into one sorted text table and loads such a table for lookup.
 * ExpandYoPattern turns a list line into UTF-8 words; AddList lowers them to Windows-1251 and
 * merges them, under their folded spelling, into a slot for each letter case; BuildYoTable writes
 * the slots out as lines. YoDictionary::FromTable parses those lines into bit masks of ё
 * positions, and Find picks the one for the letter case asked about. The folded word is the key on
 * both sides, and a malformed line throws instead of being skipped.
 */
#include "spelling/yo_table.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "encoding/utf8.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr char kLowerOnly = '_';

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// A run of Cyrillic letters and hyphens, in UTF-8.
bool IsWordText(std::string_view text) {
  const std::optional<std::string> bytes = Utf8ToWin1251Exact(text);
  if (!bytes || bytes->empty()) return false;
  for (const char c : *bytes) {
    if (!IsCyrillicCapital(c) && !IsCyrillicSmall(c) && c != '-') return false;
  }
  return true;
}

// Calls `line` with each line of `text` and its 1-based number.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    visit(text.substr(0, end), ++number);
    // The last line may lack its newline; a text that ends in one gives no empty line after it. A
    // CR stays on the line for the visitor to strip.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Bit i stands for letter i: "всё" gives 4. The word must have at most 64 letters, since a longer
// shift is undefined; FromTable checks that before it calls.
std::uint64_t YoLetters(std::string_view word) {
  std::uint64_t letters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == kSmallYo) letters |= std::uint64_t{1} << i;
  }
  return letters;
}

// What the lists say of one word in one letter case, while the table is built.
struct Slot {
  // The order matters: Take compares weights, and a higher one wins.
  enum Weight { kUnset, kDerived, kNamed };
  std::string form;  // Windows-1251, lower case, with its ё letters
  YoUse use = YoUse::kNone;
  Weight weight = kUnset;

  // A lighter word is ignored and a heavier one replaces the slot, whichever comes first. At equal
  // weight a repeat changes nothing, while another form or use lowers the slot to kSuggest for
  // good and keeps the first form.
  void Take(const std::string& word, YoUse wordUse, Weight wordWeight) {
    if (wordWeight < weight) return;
    if (wordWeight > weight) {
      form = word;
      use = wordUse;
      weight = wordWeight;
    } else if (word != form || wordUse != use) {
      use = YoUse::kSuggest;  // two readings: not the only one
    }
  }
};

struct Slots {
  Slot lower;
  Slot capital;
};

void AddList(std::string_view list, std::string_view listName, YoUse use,
             std::map<std::string, Slots>& table) {
  ForEachLine(list, [&](std::string_view line, int number) {
    std::vector<std::string> words;
    try {
      words = ExpandYoPattern(line);
    } catch (const std::invalid_argument& error) {
      throw std::invalid_argument(std::string(listName) + ":" + std::to_string(number) + ": " +
                                  error.what());
    }
    for (std::string_view word : words) {
      // ExpandYoPattern lets no empty word through, so there is a first byte to read, and a letter
      // or hyphen after the "_".
      const bool lowerOnly = word.front() == kLowerOnly;
      if (lowerOnly) word.remove_prefix(1);
      std::string form = Utf8ToWin1251Exact(word).value_or("");
      const bool capitalised = !form.empty() && IsCyrillicCapital(form[0]);
      for (char& c : form)
        c = LowerChar1251(c);
      if (form.find(kSmallYo) == std::string::npos || form.size() > YoDictionary::kMaxWordLength) {
        throw std::invalid_argument(std::string(listName) + ":" + std::to_string(number) +
                                    ": a word without ё or longer than 64 letters");
      }
      // Folding turns ё into е, so "нёбо" is filed under "небо", the spelling a text without ё
      // would have.
      Slots& slots = table[FoldCase(form)];
      if (capitalised) {
        slots.capital.Take(form, use, Slot::kNamed);
      } else {
        slots.lower.Take(form, use, Slot::kNamed);
        // Filled with the lower weight, so that a capitalised entry for the same word takes the
        // slot over, even when it comes later or from the other list.
        if (!lowerOnly) slots.capital.Take(form, use, Slot::kDerived);
      }
    }
  });
}

void AppendLine(std::string& table, const std::string& form, YoUse lower, YoUse capital) {
  table += Win1251TextToUtf8(form);
  table += '\t';
  // The values of YoUse are the mark characters themselves, which ParseUse reads back.
  table += static_cast<char>(lower);
  table += static_cast<char>(capital);
  table += '\n';
}

YoUse ParseUse(char mark) {
  switch (mark) {
    case '+':
      return YoUse::kRestore;
    case '?':
      return YoUse::kSuggest;
    case '.':
      return YoUse::kNone;
    default:
      throw std::invalid_argument("unknown mark");
  }
}

}  // namespace

std::vector<std::string> ExpandYoPattern(std::string_view line) {
  std::string_view text = TrimSpaces(line.substr(0, line.find('#')));
  if (text.empty()) return {};
  std::string_view marker;
  // The "_" is set aside because IsWordText would refuse it, then put back before each expanded
  // word.
  if (text.front() == kLowerOnly) {
    marker = text.substr(0, 1);
    text.remove_prefix(1);
  }
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  if (open == std::string_view::npos && close == std::string_view::npos) {
    if (!IsWordText(text)) throw std::invalid_argument("not a word: " + std::string(line));
    return {std::string(marker) + std::string(text)};
  }
  // One "(...)" group at most: a lone or reversed bracket, a second group and a nested one are
  // refused. When there is no second "(", find gives npos, which is not below `close`.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
      text.find_first_of("()", close + 1) != std::string_view::npos ||
      text.find('(', open + 1) < close) {
    throw std::invalid_argument("not a pattern: " + std::string(line));
  }
  const std::string_view stem = text.substr(0, open);
  const std::string_view tail = text.substr(close + 1);
  std::string_view endings = text.substr(open + 1, close - open - 1);
  std::vector<std::string> words;
  // Runs once more than there are bars, so an empty ending counts: in "(а|)" the first pass adds
  // "а", the second finds no bar in the empty rest and adds the stem and tail alone.
  while (true) {
    const std::size_t bar = endings.find('|');
    std::string word = std::string(marker) + std::string(stem) +
                       std::string(endings.substr(0, bar)) + std::string(tail);
    if (!IsWordText(std::string_view(word).substr(marker.size()))) {
      throw std::invalid_argument("not a pattern: " + std::string(line));
    }
    words.push_back(std::move(word));
    if (bar == std::string_view::npos) break;
    endings.remove_prefix(bar + 1);
  }
  return words;
}

std::string BuildYoTable(std::string_view safeList, std::string_view notSafeList) {
  std::map<std::string, Slots> slots;  // by the word folded, so the table comes out sorted
  AddList(safeList, "safe", YoUse::kRestore, slots);
  AddList(notSafeList, "not safe", YoUse::kSuggest, slots);
  std::string table;
  for (const auto& [folded, word] : slots) {
    const Slot& lower = word.lower;
    const Slot& capital = word.capital;
    // One line is enough when a single letter case is set or both have the same form; an unset
    // slot still holds kNone and is written as '.'.
    if (lower.weight == Slot::kUnset || capital.weight == Slot::kUnset ||
        lower.form == capital.form) {
      const std::string& form = lower.weight != Slot::kUnset ? lower.form : capital.form;
      AppendLine(table, form, lower.use, capital.use);
    } else {
      // Two forms need two lines. Both fold to the same key, and the '.' on each leaves the
      // other's reading alone when FromTable loads them.
      AppendLine(table, lower.form, lower.use, YoUse::kNone);
      AppendLine(table, capital.form, YoUse::kNone, capital.use);
    }
  }
  return table;
}

YoDictionary YoDictionary::FromTable(std::string_view table) {
  YoDictionary dictionary;
  ForEachLine(table, [&](std::string_view line, int number) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return;
    const auto malformed = [&] {
      std::size_t shown = std::min<std::size_t>(line.size(), 80);
      // Bytes 0x80 to 0xBF continue a UTF-8 character, so the cut moves back to where that
      // character starts.
      while (shown < line.size() && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80)
        --shown;  // not inside a character
      return std::invalid_argument("line " + std::to_string(number) +
                                   " of the ё table: " + std::string(line.substr(0, shown)));
    };
    const std::size_t tab = line.find('\t');
    // Exactly two marks must follow the tab: "ещё" takes 6 bytes, so its tab is at 6 and the line
    // has 9.
    if (tab == std::string_view::npos || line.size() != tab + 3) throw malformed();
    const std::optional<std::string> form = Utf8ToWin1251Exact(line.substr(0, tab));
    if (!form || form->size() > kMaxWordLength || form->find('\xB8') == std::string::npos) {
      throw malformed();  // every word of the table has a ё
    }
    // An earlier line may have made this entry, so the marks below add to it.
    Readings& readings = dictionary.words_[FoldCase(*form)];
    try {
      const std::uint64_t letters = YoLetters(*form);
      for (const auto& [mark, reading] : {std::pair{line[tab + 1], &readings.lower},
                                          std::pair{line[tab + 2], &readings.capital}}) {
        const YoUse use = ParseUse(mark);
        // A '.' is skipped, not stored, or the second line of a word with two forms would wipe the
        // reading of the first.
        if (use != YoUse::kNone) *reading = {letters, use};
      }
    } catch (const std::invalid_argument&) {
      // ParseUse knows no line number, so its exception is replaced by one that names the line.
      throw malformed();
    }
  });
  return dictionary;
}

std::optional<YoDictionary::Reading> YoDictionary::Find(std::string_view folded,
                                                        bool capitalised) const {
  // The transparent hash and comparison let the view be looked up without building a std::string.
  const auto found = words_.find(folded);
  if (found == words_.end()) return std::nullopt;
  const Reading& reading = capitalised ? found->second.capital : found->second.lower;
  // The word may be listed for the other letter case alone: with just "Киёв" in the lists, "киев"
  // in lower case ends here.
  if (reading.use == YoUse::kNone) return std::nullopt;
  return reading;
}

}  // namespace kestro
