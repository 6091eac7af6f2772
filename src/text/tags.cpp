#include "text/tags.hpp"

#include <algorithm>

#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::array<std::string_view, 8> kAngleTags = {"<i>", "</i>", "<I>", "</I>",
                                                        "<b>", "</b>", "<B>", "</B>"};

bool IsAngleTag(std::string_view candidate) {
  return std::find(kAngleTags.begin(), kAngleTags.end(), candidate) != kAngleTags.end();
}

}  // namespace

std::string TrimInsideTags(std::string_view s, char c) {
  const std::string trimmed = TrimChar(s, c);
  std::string_view rest = trimmed;
  std::string_view leading;
  std::string_view trailing;

  // A candidate tag is only ever a piece of the text itself: a leading "<" needs its ">" and
  // a trailing ">" its "<", or the candidate would carry a byte the text does not hold.
  if (!rest.empty() && rest.front() == '<') {
    const std::size_t close = rest.find('>');
    if (close != std::string_view::npos && IsAngleTag(rest.substr(0, close + 1))) {
      leading = rest.substr(0, close + 1);
      rest.remove_prefix(close + 1);
    }
  }
  // The trailing tag is only looked for when the only ">" left is the last byte.
  const std::size_t firstClose = rest.find('>');
  if (!rest.empty() && firstClose == rest.size() - 1) {
    const std::size_t open = rest.rfind('<');
    if (open != std::string_view::npos && IsAngleTag(rest.substr(open))) {
      trailing = rest.substr(open);
      rest.remove_suffix(trailing.size());
    }
  }

  if (leading.empty() && trailing.empty()) return trimmed;
  std::string result(leading);
  result.append(TrimChar(rest, c));
  result.append(trailing);
  return result;
}

}  // namespace kestro
