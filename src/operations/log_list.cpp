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
  inEntry_ = true;
  if (countOnly_) return;
  if (text.size() > memoryLimit_) {
    Spill();
    spill_->Write(Encoded(text));
    return;
  }
  pending_.append(text);
}

void LogList::Append(long long number) {
  if (!inEntry_ && label_ != nullptr && !label_->empty()) {
    Append(*label_);
    return;
  }
  inEntry_ = true;
  if (!countOnly_) AppendNumber(pending_, number);
}

void LogList::EndEntry() {
  inEntry_ = false;
  ++count_;
  if (countOnly_) return;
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
