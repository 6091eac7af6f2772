#include "text/dashes.hpp"

#include <algorithm>
#include <string_view>

#include "text/byte_search.hpp"
#include "text/russian_typography.hpp"
#include "text/tags.hpp"

namespace kestro {
namespace {

// Whether `word` is style tags and override blocks alone: "<i>", "{y:i}", "</i><b>".
bool IsOnlyTags(std::string_view word) {
  while (!word.empty()) {
    const std::size_t tag = MarkupAtStart(word);
    if (tag == 0) return false;
    word.remove_prefix(tag);
  }
  return true;
}

// Whether some dash stands alone after a space: the only dash that may change, as a dash
// after nothing but tags opens a turn.
bool HoldsDashAfterSpace(std::string_view text) {
  for (const char dash : {'-', typography::kEnDash}) {
    for (std::size_t from = 0;;) {
      const std::size_t at = FindPair(text.substr(from), ' ', dash);
      if (at == std::string_view::npos) break;
      const std::size_t after = from + at + 2;
      if (after == text.size() || text[after] == ' ') return true;
      from = after;
    }
  }
  return false;
}

}  // namespace

bool TypesetDashes(std::string& s) {
  const std::string_view text = s;  // only single bytes change: the view stays valid
  if (!HoldsDashAfterSpace(text)) return false;
  bool changed = false;
  // The word before the one looked at, tags aside; empty before the first word, where a
  // dash opens a turn of dialogue. Each word is judged once, as the word before a dash.
  std::string_view previous;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (typography::IsDashWord(word)) {
      const bool opensTurn = previous.empty() || typography::EndsSentence(previous);
      // A dash at the end of the line stands between its word and the next line's.
      if (!opensTurn && word.front() != typography::kEmDash) {
        s[start] = typography::kEmDash;
        changed = true;
      }
      previous = word;
    } else if (!IsOnlyTags(word)) {
      previous = word;
    }
    start = text.find_first_not_of(' ', end);
  }
  return changed;
}

}  // namespace kestro
