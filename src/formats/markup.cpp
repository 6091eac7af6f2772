#include "formats/markup.hpp"

#include <algorithm>
#include <cstring>

#include "text/byte_search.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

bool OpensTag(char c) {
  return IsLatinCapital(c) || IsLatinSmall(c) || IsDigit(c) || c == '/';
}

// The markup pieces of one line in their order. A "{" opens a block only when a "}" follows
// somewhere on the line, which the index of the line's last "}" tells without a search for
// each "{"; a failed tag search stops at the next "<", where the next one starts. So every
// byte is looked at a bounded number of times, however the line is made.
class MarkupScanner {
 public:
  MarkupScanner(std::string_view line, MarkupKind kind) : line_(line), kind_(kind) {
    const void* close = FindLastByte(line.data(), '}', line.size());
    lastClose_ = close == nullptr
                     ? 0
                     : static_cast<std::size_t>(static_cast<const char*>(close) - line.data());
    hasClose_ = close != nullptr;
  }

  // Finds the next piece at or after `from`: its start and its end (one past its last
  // byte). False when the rest of the line is text.
  bool Next(std::size_t from, std::size_t& start, std::size_t& end) const {
    for (std::size_t i = from; i < line_.size(); ++i) {
      const char c = line_[i];
      if (c == '{') {
        if (!hasClose_ || i >= lastClose_) continue;
        if (kind_ == MarkupKind::kTags && line_[i + 1] != '\\') continue;
        start = i;
        end = line_.find('}', i + 1) + 1;
        return true;
      }
      if (c == '<' && kind_ == MarkupKind::kTags && i + 1 < line_.size() &&
          OpensTag(line_[i + 1])) {
        std::size_t j = i + 2;
        while (j < line_.size() && line_[j] != '>' && line_[j] != '<')
          ++j;
        if (j < line_.size() && line_[j] == '>') {
          start = i;
          end = j + 1;
          return true;
        }
        // No tag: the bytes up to j hold no "<", but may hold a "{" to look at.
      }
    }
    return false;
  }

 private:
  std::string_view line_;
  MarkupKind kind_;
  std::size_t lastClose_ = 0;
  bool hasClose_ = false;
};

std::size_t LeadingSpaces(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ')
    ++n;
  return n;
}

std::size_t TrailingSpaces(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[s.size() - 1 - n] == ' ')
    ++n;
  return n;
}

// Whether `line` holds no byte that can open markup of `kind`: most lines, which then go as
// they are.
bool PlainLine(std::string_view line, MarkupKind kind) {
  const char* begin = line.data();
  const char* end = begin + line.size();
  return FindByte(begin, end, '{') == nullptr &&
         (kind == MarkupKind::kOverrideBlocks || FindByte(begin, end, '<') == nullptr);
}

}  // namespace

void LiftedMarkup::Clear() {
  pieces_.clear();
  anchors_.clear();
  visible_ = 0;
}

void LiftedMarkup::LiftFrom(std::string_view line, MarkupKind kind, std::string& plain) {
  if (PlainLine(line, kind)) {
    visible_ += static_cast<long long>(line.size() - CountByte(line, ' '));
    plain.append(line);
    return;
  }
  const MarkupScanner scanner(line, kind);
  // Pieces after the last visible byte of the line wait in [waiting, end) of anchors_ until
  // the line shows whether a visible byte follows them; meanwhile their `spaces` holds the
  // spaces between that byte (or the line's start) and them. A piece right after a visible
  // byte that a space follows is settled at once as kAfterVisibleAndSpaces (with 0 spaces).
  std::size_t waiting = anchors_.size();
  // The waiting pieces before it have had a space after them: each piece is settled once
  // and placed once, however many runs of spaces come between pieces.
  std::size_t spaced = waiting;
  std::size_t spaces = 0;  // since the last visible byte of the line, or its start
  bool afterVisible = false;
  bool anyVisible = false;
  const auto text = [&](std::string_view run) {
    if (run.empty()) return;
    plain.append(run);
    const std::size_t lead = LeadingSpaces(run);
    if (lead > 0) {
      // Markup right after a visible byte with a space after it stays with that byte.
      for (std::size_t i = spaced; i < anchors_.size(); ++i) {
        if (anchors_[i].side == Side::kAfterVisible)
          anchors_[i].side = Side::kAfterVisibleAndSpaces;
      }
      spaced = anchors_.size();
    }
    if (lead == run.size()) {
      spaces += lead;
      afterVisible = false;
      return;
    }
    for (std::size_t i = waiting; i < anchors_.size(); ++i) {
      Anchor& anchor = anchors_[i];
      if (anchor.side != Side::kAfterVisibleAndSpaces) {
        anchor.side = Side::kBeforeVisible;
        anchor.spaces = spaces + lead - anchor.spaces;
      }
    }
    waiting = anchors_.size();
    spaced = waiting;
    visible_ += static_cast<long long>(run.size() - CountByte(run, ' '));
    anyVisible = true;
    spaces = TrailingSpaces(run);
    afterVisible = spaces == 0;
  };
  std::size_t at = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  while (scanner.Next(at, start, end)) {
    text(line.substr(at, start - at));
    const std::string_view piece = line.substr(start, end - start);
    Anchor anchor;
    anchor.offset = pieces_.size();
    anchor.size = piece.size();
    anchor.visibleBefore = visible_;
    pieces_.append(piece);
    // Between two visible bytes markup goes with the next ("Да,<i>нет" stays "Да, <i>нет"
    // once a space comes after the comma), but a closing tag with the one before it.
    if (afterVisible && kind == MarkupKind::kTags && piece.starts_with("</")) {
      anchor.side = Side::kAfterVisible;
      anchors_.push_back(anchor);
      waiting = anchors_.size();  // what waited before it stays before it
      spaced = waiting;
    } else {
      // Until the line shows what follows: kAfterVisible for a piece right after a visible
      // byte, kBeforeVisible with the spaces before it for any other.
      anchor.side = afterVisible ? Side::kAfterVisible : Side::kBeforeVisible;
      anchor.spaces = afterVisible ? 0 : spaces;
      anchors_.push_back(anchor);
    }
    at = end;
  }
  text(line.substr(at));
  // No visible byte came after the waiting pieces: they stay after the line's last visible
  // byte and their spaces, or, on a line without one, go before the cue's next.
  for (std::size_t i = waiting; i < anchors_.size(); ++i) {
    if (anyVisible) {
      anchors_[i].side = Side::kAfterVisibleAndSpaces;
    } else {
      anchors_[i].side = Side::kBeforeVisible;
      anchors_[i].spaces = 0;
    }
  }
}

namespace {

// Walks the lines PutBack is given (empty ones skipped) in two places: a scan that finds
// where each piece goes, and the copy into `out`, which follows it and never goes back. A
// position is a line and an index in it; a piece at the end of a line goes before the
// joiner, one at the start of a line after it.
class Placement {
 public:
  Placement(std::span<const std::string_view> lines, std::string_view joiner, std::string& out)
      : lines_(lines), joiner_(joiner), out_(out) {
    line_ = SkipEmpty(0);
    copyLine_ = line_;
    lastLine_ = line_;
  }

  // Moves the scan to just after visible byte `count`; false when there are fewer.
  bool PassVisible(long long count) {
    while (seen_ < count) {
      if (!AtVisible()) return false;
      ++seen_;
      lastLine_ = line_;
      lastIndex_ = ++index_;
      spacesAfterLast_ = kUnknown;
      spacesBefore_ = 0;
    }
    return true;
  }

  // The position right after visible byte seen_, then `spaces` of the spaces that follow
  // it on its line, or as many as there are; false before any line.
  bool AfterLast(std::size_t spaces, std::size_t& line, std::size_t& index) {
    if (lastLine_ >= lines_.size()) return false;
    if (spacesAfterLast_ == kUnknown) {
      const std::string_view text = lines_[lastLine_];
      std::size_t n = 0;
      while (lastIndex_ + n < text.size() && text[lastIndex_ + n] == ' ')
        ++n;
      spacesAfterLast_ = n;
    }
    line = lastLine_;
    index = lastIndex_ + std::min(spaces, spacesAfterLast_);
    return true;
  }

  // The position before the next visible byte and `spaces` of the spaces before it on its
  // line, or as many as there are; false when no visible byte follows.
  bool BeforeNext(std::size_t spaces, std::size_t& line, std::size_t& index) {
    if (!AtVisible()) return false;
    line = line_;
    index = index_ - std::min(spaces, spacesBefore_);
    return true;
  }

  // Copies the lines up to the position, unless the copy is there already.
  void CopyTo(std::size_t line, std::size_t index) {
    if (line < copyLine_ || (line == copyLine_ && index <= copyIndex_)) return;
    while (copyLine_ < line) {
      out_.append(lines_[copyLine_].substr(copyIndex_));
      copyLine_ = SkipEmpty(copyLine_ + 1);
      copyIndex_ = 0;
      out_.append(joiner_);
    }
    out_.append(lines_[line].substr(copyIndex_, index - copyIndex_));
    copyIndex_ = index;
  }

  void CopyRest() {
    while (copyLine_ < lines_.size()) {
      out_.append(lines_[copyLine_].substr(copyIndex_));
      copyLine_ = SkipEmpty(copyLine_ + 1);
      copyIndex_ = 0;
      if (copyLine_ < lines_.size()) out_.append(joiner_);
    }
  }

 private:
  static constexpr std::size_t kUnknown = std::string_view::npos;

  std::size_t SkipEmpty(std::size_t line) const {
    while (line < lines_.size() && lines_[line].empty())
      ++line;
    return line;
  }

  // Moves the scan over spaces, and line ends, to the next visible byte; false at the end.
  bool AtVisible() {
    while (line_ < lines_.size()) {
      const std::string_view text = lines_[line_];
      while (index_ < text.size() && text[index_] == ' ') {
        ++index_;
        ++spacesBefore_;
      }
      if (index_ < text.size()) return true;
      line_ = SkipEmpty(line_ + 1);
      index_ = 0;
      spacesBefore_ = 0;
    }
    return false;
  }

  std::span<const std::string_view> lines_;
  std::string_view joiner_;
  std::string& out_;
  std::size_t line_ = 0;  // the scan
  std::size_t index_ = 0;
  std::size_t spacesBefore_ = 0;  // spaces right before the scan on its line
  long long seen_ = 0;            // visible bytes the scan has passed
  std::size_t lastLine_ = 0;      // just after visible byte seen_
  std::size_t lastIndex_ = 0;
  std::size_t spacesAfterLast_ = kUnknown;
  std::size_t copyLine_ = 0;  // the copy
  std::size_t copyIndex_ = 0;
};

}  // namespace

void LiftedMarkup::PutBack(std::span<const std::string_view> lines, std::string_view joiner,
                           std::string& out) const {
  Placement placement(lines, joiner, out);
  std::size_t next = 0;
  for (; next < anchors_.size(); ++next) {
    const Anchor& anchor = anchors_[next];
    std::size_t line = 0;
    std::size_t index = 0;
    if (!placement.PassVisible(anchor.visibleBefore)) break;
    const bool placed =
        anchor.side == Side::kBeforeVisible
            ? placement.BeforeNext(anchor.spaces, line, index)
            : placement.AfterLast(anchor.side == Side::kAfterVisible ? 0 : anchor.spaces, line,
                                  index);
    if (!placed) break;
    placement.CopyTo(line, index);
    out.append(pieces_, anchor.offset, anchor.size);
  }
  placement.CopyRest();
  // What lost its place goes at the end, in its order.
  for (; next < anchors_.size(); ++next)
    out.append(pieces_, anchors_[next].offset, anchors_[next].size);
}

}  // namespace kestro
