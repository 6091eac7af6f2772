/*
 * Collects log entries piece by piece in memory and moves them to a temporary file once they
 * outgrow the memory limit. Append() opens an entry if none is open, and EndEntry() closes and
 * counts it. A watcher, when set, is handed a bounded copy of each finished entry. SaveTo() then
 * joins the spilled part and the rest in memory under the final name.
 */
#include "operations/log_list.hpp"

#include <utility>

#include "platform/text_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::string_view kSpillName = "temporary log file";

}  // namespace

LogList::LogList(std::string spillFolder, std::size_t memoryLimit)
    : spillFolder_(std::move(spillFolder)), memoryLimit_(memoryLimit) {}

LogList::~LogList() = default;

void LogList::Append(std::string_view text) {
  if (watcher_ != nullptr && !countOnly_) {
    if (!inEntry_ && label_ != nullptr && !label_->empty() && text == *label_) {
      watchedLabel_ = text.size();
    }
    Watch(text);
  }
  inEntry_ = true;
  if (countOnly_) return;
  if (text.size() > memoryLimit_) {
    // Earlier text must reach the file first, or this piece would land ahead of it.
    Spill();
    spill_->Write(Encoded(text));
    return;
  }
  pending_.append(text);
}

void LogList::Append(long long number) {
  // A number that opens an entry gives way to the label when one is set; later numbers are written
  // as digits.
  if (!inEntry_ && label_ != nullptr && !label_->empty()) {
    Append(*label_);
    return;
  }
  if (watcher_ != nullptr && !countOnly_) {
    if (!inEntry_) watchedNumber_ = number;
    std::string digits;
    AppendNumber(digits, number);
    Watch(digits);
  }
  inEntry_ = true;
  if (!countOnly_) AppendNumber(pending_, number);
}

void LogList::WatchBy(LogWatcher* watcher, std::string file, std::string log) {
  watcher_ = watcher;
  watchedFile_ = std::move(file);
  watchedLog_ = std::move(log);
}

void LogList::Watch(std::string_view text) {
  // Cannot wrap below zero, since at most `room` bytes are ever added.
  const std::size_t room = kWatchedEntryLimit - watched_.size();
  watched_.append(text.substr(0, room));
  watchedCut_ = watchedCut_ || text.size() > room;
  constexpr std::size_t kTail = 16;
  if (text.size() >= kTail) {
    watchedTail_.assign(text.substr(text.size() - kTail));
  } else {
    watchedTail_.append(text);
    // Keeps the last 16 bytes: 10 held and 9 new make 19, so the first 3 go. The end stays
    // readable even when the entry's text was cut.
    if (watchedTail_.size() > kTail) watchedTail_.erase(0, watchedTail_.size() - kTail);
  }
}

void LogList::EndEntry() {
  inEntry_ = false;
  ++count_;
  // Count-only mode keeps no text, so there is nothing to pass on or spill.
  if (countOnly_) return;
  if (watcher_ != nullptr) {
    watcher_->Entry({.file = watchedFile_,
                     .log = watchedLog_,
                     .text = watched_,
                     .tail = watchedTail_,
                     .number = watchedNumber_,
                     .labelSize = watchedLabel_,
                     .cut = watchedCut_});
    watched_.clear();
    watchedTail_.clear();
    watchedNumber_.reset();
    watchedLabel_ = 0;
    watchedCut_ = false;
  }
  pending_.append("\r\n");
  if (pending_.size() > memoryLimit_) Spill();
}

void LogList::Spill() {
  if (!spill_) spill_ = std::make_unique<PendingFile>(spillFolder_, kSpillName);
  spill_->Write(Encoded(pending_));
  pending_.clear();
}

void LogList::WriteIn(const FileEncoding& encoding) {
  if (!IsPlainWin1251(encoding)) encoder_.emplace(encoding, nullptr);
}

// The result may view `encoded_`, which the next call overwrites.
std::string_view LogList::Encoded(std::string_view text) {
  if (!encoder_) return text;
  encoded_.clear();
  encoder_->Encode(text, encoded_);
  return encoded_;
}

void LogList::SaveTo(const std::string& path) {
  if (spill_) {
    // Dropped whatever happens: a failed save leaves no spilled file behind.
    const std::unique_ptr<PendingFile> spill = std::move(spill_);
    spill->NameAs(path, Naming::kReplace, Encoded(pending_));
    pending_.clear();
    return;
  }
  TextFileWriter writer(path, TextFileWriter::Mode::kReplace);
  writer.WriteRaw(Encoded(pending_));
  writer.Close();
}

}  // namespace kestro
