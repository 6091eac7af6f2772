/*
 * Reads a user's word list into folded Windows-1251 words, choosing one encoding for the whole
 * text before cutting it into lines.
 */
#include "spelling/speller.hpp"

#include <optional>

#include "encoding/utf8.hpp"
#include "text/strings.hpp"

namespace kestro {

namespace {

// Whether `text` is well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(text);
    // A length of zero or less counts as malformed; returning here also keeps a negative length
    // out of the cast below.
    if (sequence.length <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(sequence.length));
  }
  return true;
}

}  // namespace

std::vector<std::string> ParseUserWords(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const bool utf8 = IsUtf8(text);
  std::vector<std::string> words;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a newline gives npos: `end + 1` would wrap to 0 and read the same line
    // forever, so the rest is emptied instead.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!utf8) {
      words.push_back(FoldCase(line));
    } else if (const std::optional<std::string> word = Utf8ToWin1251Exact(line)) {
      words.push_back(FoldCase(*word));  // a word of letters Windows-1251 lacks is no use here
    }
  }
  return words;
}

}  // namespace kestro
