// The stretches of a subtitle line that spacing must leave as they are: style tags, override
// blocks, e-mail addresses and links. Putting a space into "{\fad(320,689)}" or
// "https://ya.ru/search?text=a,b" breaks them; Russian typography asks the spacing routines
// (text/delimiters.hpp) to step around them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestro {

// The bytes [begin, end) of a line, 0-based.
struct ByteSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const ByteSpan&, const ByteSpan&) = default;
};

// Finds the kept spans of one line at a time, reusing its storage from line to line. A span
// is, in any combination:
// - a tag or an override block, as text/tags.hpp tells them;
// - an e-mail address: the letters, digits and . _ % + - around an "@" or "[at]" (any case);
// - a link: from its scheme ("https://", any "...://") or a "www." that no letter or digit
//   comes before, to the end of its word (a run of bytes between white space, NUL and the
//   no-break space) without the punctuation, quotes and brackets that close it.
// Tags and blocks are taken from left to right, the first to open wins; an address or link
// that overlaps them joins them into one span. Spans that only touch stay apart, so a space
// may still go between "</i>" and "<b>".
class KeptSpans {
 public:
  // The spans of `line`, in order and apart; none for most lines, told by a quick look.
  const std::vector<ByteSpan>& Find(std::string_view line);
  [[nodiscard]] const std::vector<ByteSpan>& spans() const noexcept { return spans_; }

 private:
  std::vector<ByteSpan> markup_;  // tags and blocks
  std::vector<ByteSpan> words_;   // addresses and links
  std::vector<ByteSpan> spans_;
};

// Answers for the bytes of a line from its start on, in one walk over its spans: the indices
// asked about must never decrease.
class SpanWalker {
 public:
  explicit SpanWalker(const std::vector<ByteSpan>& spans) : spans_(spans) {}

  // Whether a span holds the byte at `index`.
  [[nodiscard]] bool Holds(std::size_t index) {
    while (next_ < spans_.size() && spans_[next_].end <= index)
      ++next_;
    return next_ < spans_.size() && spans_[next_].begin <= index;
  }
  // Whether one span holds both the byte at `index` and the one after it: a space between
  // them would split the span.
  [[nodiscard]] bool HoldsPair(std::size_t index) {
    return Holds(index) && index + 1 < spans_[next_].end;
  }

 private:
  const std::vector<ByteSpan>& spans_;
  std::size_t next_ = 0;
};

}  // namespace kestro
