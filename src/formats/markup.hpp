// Markup inside cue text (style tags, override blocks), lifted out before an operation sees
// the text and put back next to the same visible characters afterwards, so that no
// operation spaces, splits, counts or changes it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

enum class MarkupKind {
  // SubRip and WebVTT: a tag, "<" then a Latin letter, a digit or "/" (so "<i>", "</i>",
  // "<c.yellow>", "<v Анна>", "<00:01.000>", "<font color=...>"), up to the next ">" before
  // any other "<"; and a brace block that opens with "{\" ("{\an8}"), up to the next "}".
  // A "<" or "{" that opens none of these is text ("<Привет>" stays text).
  kTags,
  // ASS and SSA: any brace block "{...}", up to the next "}". A "{" without a "}" after it
  // on the line is text.
  kOverrideBlocks,
};

// The markup of one cue and where each piece goes back. A byte is visible when it is not a
// space (' '); markup is anchored by the visible bytes of the cue's text before it:
// - between two visible bytes (markup between them aside): back right before the second,
//   so that "Да,<i>нет" gives "Да, <i>нет" when a space comes after the comma; but a
//   closing tag ("</i>") back right after the first;
// - else right after a visible byte: back right after that byte;
// - else, with a visible byte after it on its line: back before that byte, with as many of
//   the spaces between them before it as stood there (fewer if fewer are left);
// - else, after a visible byte on its line: back after that byte and as many of the spaces
//   that follow it on its line as stood between them (fewer if fewer are left);
// - else (a line of markup and spaces only): back before the next visible byte of the cue.
// Markup whose place is gone (the text lost visible bytes) goes at the end of the last line;
// markup after a visible byte an operation dropped (a NUL) comes back one byte later.
// Pieces at one place keep their order.
class LiftedMarkup {
 public:
  // Forgets the last cue's markup: the start of a new cue.
  void Clear();
  // Takes the next line of the cue: appends its text without markup to `plain` (which the
  // caller empties first), keeping the markup.
  void LiftFrom(std::string_view line, MarkupKind kind, std::string& plain);
  // Whether the cue's lines held any markup.
  [[nodiscard]] bool empty() const noexcept { return anchors_.empty(); }
  // Appends `lines` (empty ones left out) joined by `joiner`, with the markup put back, to
  // `out`.
  void PutBack(std::span<const std::string_view> lines, std::string_view joiner,
               std::string& out) const;

 private:
  enum class Side { kAfterVisible, kBeforeVisible, kAfterVisibleAndSpaces };
  struct Anchor {
    std::size_t offset = 0;  // of its bytes in pieces_
    std::size_t size = 0;
    long long visibleBefore = 0;  // visible bytes of the cue's text before it
    Side side = Side::kAfterVisible;
    std::size_t spaces = 0;  // the spaces between it and the byte it goes by
  };

  std::string pieces_;  // the markup, one piece after another
  std::vector<Anchor> anchors_;
  long long visible_ = 0;  // visible bytes of the lines taken so far
};

}  // namespace kestro
