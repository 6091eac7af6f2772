// The lines of a subtitle file for the readers of the timed formats, each with the line end
// it has in the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_search.hpp"

namespace kestro {

// One line: its bytes, its own line end ("\r\n", "\n", "\r", or "" for a last line without
// one) and its number, counted from 1 for the messages of FormatError.
struct SplitLine {
  std::string_view text;
  std::string_view end;
  long long number = 0;
  // The line and its end lie one after the other in the piece fed last, and stay valid as
  // long as it does; otherwise they are valid until the next call only.
  bool inPiece = false;

  // The line with its end, when inPiece.
  [[nodiscard]] std::string_view whole() const { return {text.data(), text.size() + end.size()}; }
};

// The line end `end` as a literal that outlives every piece: "\r\n", "\n", "\r" or "".
[[nodiscard]] std::string_view LastingLineEnd(std::string_view end);

// Splits a text written in pieces of any size into lines that end at CR LF, LF or a lone
// CR. A line that lies whole in one piece is handed over as a view into it; one spread over
// pieces is gathered first, so memory stays bounded by the longest line. A CR that ends a
// piece waits for the next one, whose first byte may be the LF of the same line end.
//
//   splitter.Feed(bytes);
//   while (splitter.Next(line)) Handle(line);
//   ...
//   if (splitter.Finish(line)) Handle(line);
class LineSplitter {
 public:
  // Takes the next piece; the previous one must have been split to its end by Next().
  void Feed(std::string_view bytes);
  // The next line that ends in the piece fed last; the views stay valid until the next call.
  // False when the piece holds no further line end.
  bool Next(SplitLine& line) {
    // Nearly every line lies whole in the piece and ends at an LF: found here, inline.
    if (!gatheredHanded_ && !crWaits_ && gathered_.empty() && pos_ < piece_.size() &&
        loneCr_ >= pos_) {
      const char* data = piece_.data();
      const char* found = FindByte(data + pos_, data + piece_.size(), '\n');
      const std::size_t lf = found == nullptr ? kNone : static_cast<std::size_t>(found - data);
      if (lf < loneCr_) {
        const std::size_t endSize = lf > pos_ && data[lf - 1] == '\r' ? 2 : 1;
        const std::size_t stop = lf + 1 - endSize;
        line.text = std::string_view(data + pos_, stop - pos_);
        line.end = std::string_view(data + stop, endSize);
        line.number = ++number_;
        line.inPiece = true;
        pos_ = lf + 1;
        return true;
      }
    }
    return NextOfAnyKind(line);
  }
  // The bytes from the start of the next line to the piece's first CR that no LF follows
  // (or its end), when that line starts in the piece fed last; empty otherwise. A reader may
  // take whole lines of it itself and Skip() them.
  [[nodiscard]] std::string_view Rest() const {
    if (gatheredHanded_ || crWaits_ || !gathered_.empty() || loneCr_ < pos_) return {};
    return piece_.substr(pos_, loneCr_ - pos_);
  }
  // Passes over the first `bytes` bytes of Rest(), `lines` whole lines with their ends.
  void Skip(std::size_t bytes, long long lines) {
    pos_ += bytes;
    number_ += lines;
  }
  // The end of the text: the last line when there is one without its end handed over yet.
  bool Finish(SplitLine& line);
  // How many lines have been handed over.
  [[nodiscard]] long long lines() const noexcept { return number_; }

 private:
  // Next() for every line: one spread over pieces, one ending at a lone CR, the last of a
  // piece.
  bool NextOfAnyKind(SplitLine& line);
  // Hands the line whose CR ended the last piece, with the LF that may begin this one.
  bool HandWaitingLine(SplitLine& line);

  static constexpr std::size_t kNone = std::string_view::npos;

  std::string_view piece_;
  std::size_t pos_ = 0;  // where the unsplit bytes of piece_ start
  // The next LF, and the next CR that no LF follows, at or after where they were searched
  // from (the piece's size: none); searched again once pos_ passes them. The lone CR is
  // first searched as the piece comes.
  std::size_t nextLf_ = 0;
  std::size_t loneCr_ = 0;
  std::string gathered_;         // the start of a line that began in an earlier piece
  bool gatheredHanded_ = false;  // gathered_ went out as a line: empty it on the next call
  bool crWaits_ = false;         // gathered_ is a whole line whose end is a CR, maybe CR LF
  long long number_ = 0;
};

}  // namespace kestro
