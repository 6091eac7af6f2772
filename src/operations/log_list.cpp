#include "operations/log_list.hpp"

#include <cerrno>
#include <vector>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::string_view kSpillName = "temporary log file";

}  // namespace

LogList::LogList(std::size_t memoryLimit) : memoryLimit_(memoryLimit) {}

LogList::~LogList() {
  if (spill_ != nullptr) std::fclose(spill_);
}

void LogList::Add(std::string_view entry) {
  pending_.append(entry);
  pending_.append("\r\n");
  ++count_;
  if (pending_.size() > memoryLimit_) Spill();
}

void LogList::Add(long long number, std::string_view text) {
  AppendNumber(pending_, number);
  pending_.append(text);
  pending_.append("\r\n");
  ++count_;
  if (pending_.size() > memoryLimit_) Spill();
}

void LogList::Spill() {
  if (spill_ == nullptr) {
    spill_ = std::tmpfile();
    if (spill_ == nullptr) ThrowFileError(kSpillName, errno);
  }
  if (std::fwrite(pending_.data(), 1, pending_.size(), spill_) != pending_.size()) {
    ThrowFileError(kSpillName, errno);
  }
  pending_.clear();
}

void LogList::SaveTo(const std::string& path) const {
  TextFileWriter writer(path, TextFileWriter::Mode::kReplace);
  try {
    if (spill_ != nullptr) {
      if (std::fflush(spill_) != 0) ThrowFileError(kSpillName, errno);
      std::rewind(spill_);
      std::vector<char> chunk(std::size_t{1} << 20);
      std::size_t read = 0;
      while ((read = std::fread(chunk.data(), 1, chunk.size(), spill_)) > 0) {
        writer.WriteRaw(std::string_view(chunk.data(), read));
      }
      if (std::ferror(spill_)) ThrowFileError(kSpillName, errno);
      std::fseek(spill_, 0, SEEK_END);  // stdio wants a seek between reading and writing
    }
    writer.WriteRaw(pending_);
    writer.Close();
  } catch (...) {
    // A log that is only partly written must not stay behind.
    RemoveFile(path);
    throw;
  }
}

}  // namespace kestro
