#include "formats/line_splitter.hpp"

#include "text/byte_search.hpp"

namespace kestro {
namespace {

constexpr std::size_t kUnknown = std::string_view::npos;

}  // namespace

std::string_view LastingLineEnd(std::string_view end) {
  if (end.size() == 2) return "\r\n";
  if (end.empty()) return "";
  return end.front() == '\n' ? "\n" : "\r";
}

void LineSplitter::Feed(std::string_view bytes) {
  if (pos_ < piece_.size()) gathered_.append(piece_.substr(pos_));  // an unsplit rest
  piece_ = bytes;
  pos_ = 0;
  nextLf_ = kUnknown;
  const std::size_t loneCr = FindCrWithoutLf(bytes, 0);
  loneCr_ = loneCr == std::string_view::npos ? bytes.size() : loneCr;
}

bool LineSplitter::NextOfAnyKind(SplitLine& line) {
  if (gatheredHanded_) {
    gathered_.clear();
    gatheredHanded_ = false;
  }
  const char* data = piece_.data();
  const std::size_t size = piece_.size();
  if (pos_ >= size) return false;
  if (crWaits_) return HandWaitingLine(line);
  // A line ends at the next LF, with the CR before it if there is one, unless a CR without
  // an LF comes first. So a file of CR LF or LF line ends costs one search of each line and
  // one of the piece.
  if (nextLf_ == kUnknown || nextLf_ < pos_) {
    const char* found = FindByte(data + pos_, data + size, '\n');
    nextLf_ = found == nullptr ? size : static_cast<std::size_t>(found - data);
  }
  if (loneCr_ < pos_) {
    const std::size_t found = FindCrWithoutLf(piece_, pos_);
    loneCr_ = found == std::string_view::npos ? size : found;
  }
  std::size_t stop = nextLf_;
  std::size_t endSize = 1;
  if (loneCr_ < nextLf_) {
    stop = loneCr_;
  } else if (stop > pos_ && data[stop - 1] == '\r') {
    --stop;
    endSize = 2;
  }
  if (stop == size || (stop + 1 == size && data[stop] == '\r')) {
    // The line goes on in the next piece, or the LF of its end may begin it.
    crWaits_ = stop < size;
    gathered_.append(data + pos_, stop - pos_);
    pos_ = size;
    return false;
  }
  line.text = std::string_view(data + pos_, stop - pos_);
  line.end = std::string_view(data + stop, endSize);
  line.number = ++number_;
  line.inPiece = gathered_.empty();
  pos_ = stop + endSize;
  if (!line.inPiece) {
    gathered_.append(line.text);
    line.text = gathered_;
    gatheredHanded_ = true;
  }
  return true;
}

bool LineSplitter::HandWaitingLine(SplitLine& line) {
  crWaits_ = false;
  line.end = "\r";
  if (piece_[pos_] == '\n') {
    line.end = "\r\n";
    ++pos_;
  }
  line.text = gathered_;
  line.number = ++number_;
  line.inPiece = false;
  gatheredHanded_ = true;
  return true;
}

bool LineSplitter::Finish(SplitLine& line) {
  if (gatheredHanded_) {
    gathered_.clear();
    gatheredHanded_ = false;
  }
  if (pos_ < piece_.size()) {
    gathered_.append(piece_.substr(pos_));
    pos_ = piece_.size();
  }
  if (!crWaits_ && gathered_.empty()) return false;
  line.text = gathered_;
  line.end = crWaits_ ? "\r" : "";
  line.number = ++number_;
  line.inPiece = false;
  crWaits_ = false;
  gatheredHanded_ = true;
  return true;
}

}  // namespace kestro
