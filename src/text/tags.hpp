// The inline style tags of subtitle lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestro {

// The six style tags. Most callers find them without regard to letter case (FoldCase).
inline constexpr std::array<std::string_view, 6> StyleTags = {"<i>",  "</i>",  "<b>",
                                                              "</b>", "{y:i}", "{y:b}"};

// Markup in a line: a tag is "<", maybe "/", an ASCII letter or digit, up to the next ">"
// with no "<" or line break between ("<i>", "</font>", "<v Анна>", "<00:02.500>"; not
// "<Привет, мир>", text in angle quotes); an override block is "{" up to the next "}" with
// no line break between.

// Whether a tag could open at `s[at]`, a "<": a letter or a digit follows, maybe after "/".
[[nodiscard]] bool OpensTag(std::string_view s, std::size_t at);
// The length of the tag or block that `word` (no spaces in it) starts with, 0 when none.
[[nodiscard]] std::size_t MarkupAtStart(std::string_view word);
// The length of the tag or block that `word` (no spaces in it) ends with, 0 when none.
[[nodiscard]] std::size_t MarkupAtEnd(std::string_view word);

// `s` without leading and trailing runs of `c`, where an angle-bracket tag at either end
// stays at the very end and the runs of `c` just inside it go too:
// TrimInsideTags("  <i> текст </i>  ", ' ') == "<i>текст</i>". Tags are matched byte for
// byte in lower or upper case; brace tags are not known here. Never adds a byte.
[[nodiscard]] std::string TrimInsideTags(std::string_view s, char c);
// The same on `s` itself, for texts as long as a whole file: no copy beside it.
void TrimInsideTagsInPlace(std::string& s, char c);

}  // namespace kestro
