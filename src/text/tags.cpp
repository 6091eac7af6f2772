#include "text/tags.hpp"

#include <algorithm>
#include <cstring>

#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::array<std::string_view, 8> kAngleTags = {"<i>", "</i>", "<I>", "</I>",
                                                        "<b>", "</b>", "<B>", "</B>"};

bool IsAngleTag(std::string_view candidate) {
  return std::find(kAngleTags.begin(), kAngleTags.end(), candidate) != kAngleTags.end();
}

}  // namespace

namespace {

// What TrimInsideTags keeps of `s`, in order: views into `s`.
struct KeptPieces {
  std::string_view leading;
  std::string_view middle;
  std::string_view trailing;
};

KeptPieces PiecesInsideTags(std::string_view s, char c) {
  std::string_view rest = TrimCharView(s, c);
  KeptPieces kept;
  // A candidate tag is only ever a piece of the text itself: a leading "<" needs its ">" and
  // a trailing ">" its "<", or the candidate would carry a byte the text does not hold.
  if (!rest.empty() && rest.front() == '<') {
    const std::size_t close = rest.find('>');
    if (close != std::string_view::npos && IsAngleTag(rest.substr(0, close + 1))) {
      kept.leading = rest.substr(0, close + 1);
      rest.remove_prefix(close + 1);
    }
  }
  // The trailing tag is only looked for when the only ">" left is the last byte.
  const std::size_t firstClose = rest.find('>');
  if (!rest.empty() && firstClose == rest.size() - 1) {
    const std::size_t open = rest.rfind('<');
    if (open != std::string_view::npos && IsAngleTag(rest.substr(open))) {
      kept.trailing = rest.substr(open);
      rest.remove_suffix(kept.trailing.size());
    }
  }
  const bool tagged = !kept.leading.empty() || !kept.trailing.empty();
  kept.middle = tagged ? TrimCharView(rest, c) : rest;
  return kept;
}

}  // namespace

std::string TrimInsideTags(std::string_view s, char c) {
  const KeptPieces kept = PiecesInsideTags(s, c);
  std::string result(kept.leading);
  result.append(kept.middle);
  result.append(kept.trailing);
  return result;
}

void TrimInsideTagsInPlace(std::string& s, char c) {
  const KeptPieces kept = PiecesInsideTags(s, c);
  // The pieces lie in `s` in order, so each moves towards the start, over nothing still
  // to be moved.
  std::size_t size = 0;
  for (const std::string_view piece : {kept.leading, kept.middle, kept.trailing}) {
    if (piece.empty()) continue;
    std::memmove(s.data() + size, piece.data(), piece.size());
    size += piece.size();
  }
  s.resize(size);
}

bool OpensTag(std::string_view s, std::size_t at) {
  std::size_t name = at + 1;
  if (name < s.size() && s[name] == '/') ++name;
  return name < s.size() && (IsDigit(s[name]) || IsLatinSmall(static_cast<char>(s[name] | 0x20)));
}

std::size_t MarkupAtStart(std::string_view word) {
  if (word.empty()) return 0;
  const bool tag = word.front() == '<';
  if (tag ? !OpensTag(word, 0) : word.front() != '{') return 0;
  const std::size_t close = word.find_first_of(tag ? "<>\n\r" : "}\n\r", 1);
  return close != std::string_view::npos && word[close] == (tag ? '>' : '}') ? close + 1 : 0;
}

std::size_t MarkupAtEnd(std::string_view word) {
  if (word.size() < 2 || (word.back() != '>' && word.back() != '}')) return 0;
  const bool tag = word.back() == '>';
  const std::size_t open = word.find_last_of(tag ? "<>\n\r" : "{\n\r", word.size() - 2);
  if (open == std::string_view::npos || word[open] != (tag ? '<' : '{')) return 0;
  if (tag && !OpensTag(word, open)) return 0;
  return word.size() - open;
}

}  // namespace kestro
