#include "operations/line_feed.hpp"

#include <algorithm>
#include <cstring>

#include "text/byte_search.hpp"

namespace kestro {
namespace {

// The most a gathered line reserves ahead at once: address space, not memory, since the
// pages it does not fill are never touched.
constexpr std::size_t kLongLineReserve = std::size_t{1} << 30;

// The length of the whole lines ending in CR LF at the start of `bytes` that end before
// `stop` (npos: anywhere in `bytes`).
std::size_t WholeLinesBefore(std::string_view bytes, std::size_t stop) {
  std::size_t searched = std::min(stop, bytes.size());
  // Most often all of `bytes`, a run of whole lines, passes.
  if (searched == bytes.size() && bytes.ends_with(kLineEnd)) return searched;
  while (searched > 1) {
    const void* found = FindLastByte(bytes.data(), '\n', searched);
    if (found == nullptr) break;
    const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    if (lf > 0 && bytes[lf - 1] == '\r') return lf + 1;
    searched = lf;  // an LF alone is a byte of its line
  }
  return 0;
}

}  // namespace

LineFeed::LineFeed(LineHandler& handler, std::size_t sizeHint)
    : handler_(handler), passing_(handler.passing()), sizeHint_(sizeHint) {}

void LineFeed::Write(std::string_view bytes) {
  if (finished_ || bytes.empty()) return;
  written_ += bytes.size();
  if (afterCr_ && !bytes.empty()) {
    afterCr_ = false;
    if (bytes.front() == '\n') bytes.remove_prefix(1);
  }
  if (partial_.size() > 0) {
    const char* cr = FindByte(bytes.data(), bytes.data() + bytes.size(), '\r');
    if (cr == nullptr) {
      Gather(bytes);
      return;
    }
    Gather(bytes.substr(0, static_cast<std::size_t>(cr - bytes.data())));
    Hand(partial_.view());
    partial_.clear();
    bytes.remove_prefix(static_cast<std::size_t>(cr - bytes.data()) + 1);
    if (!AfterLineEnd(bytes)) return;
  }
  FeedLines(bytes);
}

void LineFeed::WriteLine(std::string_view line) {
  // The common case: a line of its own, handed over as it stands.
  const bool plain =
      !finished_ && !afterCr_ && partial_.size() == 0 && line.find('\r') == std::string_view::npos;
  if (!plain) {
    ByteSink::WriteLine(line);
    return;
  }
  written_ += line.size() + kLineEnd.size();
  Hand(line);
}

void LineFeed::WriteLines(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) {
    if (finished_ || afterCr_ || partial_.size() > 0) {
      ByteSink::WriteLine(line);
      continue;
    }
    written_ += line.size() + kLineEnd.size();
    Hand(line);
  }
}

void LineFeed::Finish() {
  if (finished_) return;
  finished_ = true;
  if (partial_.size() > 0) {
    Hand(partial_.view());
  } else if (!anyLine_) {
    Hand({});
  }
  partial_.clear();
}

bool LineFeed::AfterLineEnd(std::string_view& bytes) {
  if (bytes.empty()) {
    afterCr_ = true;  // an LF in the next piece still belongs to this line end
    return false;
  }
  if (bytes.front() == '\n') bytes.remove_prefix(1);
  return true;
}

void LineFeed::FeedLines(std::string_view bytes) {
  while (!bytes.empty()) {
    if (passing_ != nullptr) {
      const std::size_t whole = WholeLinesBefore(bytes, passing_->FindIn(bytes));
      if (whole > 0) {
        anyLine_ = true;
        handler_.PassOver(bytes.substr(0, whole));
        bytes.remove_prefix(whole);
        continue;
      }
    }
    const char* cr = FindByte(bytes.data(), bytes.data() + bytes.size(), '\r');
    if (cr == nullptr) {
      Gather(bytes);
      return;
    }
    const auto length = static_cast<std::size_t>(cr - bytes.data());
    Hand(bytes.substr(0, length));
    bytes.remove_prefix(length + 1);
    if (!AfterLineEnd(bytes)) return;
  }
}

void LineFeed::Gather(std::string_view bytes) {
  const std::size_t needed = partial_.size() + bytes.size();
  if (needed > partial_.capacity() && sizeHint_ > written_) {
    // The line can hold at most what is still to come; reserving that at once spares it
    // the copies of growth.
    const std::size_t most = needed + (sizeHint_ - written_);
    partial_.reserve(std::max(needed, std::min(most, kLongLineReserve)));
  }
  partial_.append(bytes.data(), bytes.size());
}

}  // namespace kestro
