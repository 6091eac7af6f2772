// The readers' and the writer's parts that ask no operating system; each system's reader
// lives in text_file_posix.cpp and text_file_windows.cpp.
#include "platform/text_file.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/text_file_parts.hpp"

namespace kestro {
namespace {

constexpr char kEndOfInput = 0x1A;

// Blocks of kTextFileBufferSize given back, kept for the next files of this thread.
constexpr std::size_t kSpareBlocks = 4;
// One list per thread needs no lock; at four blocks of 256 KiB it holds at most 1 MiB.
thread_local std::vector<std::unique_ptr<char[]>> spareBlocks;

}  // namespace

ByteBuffer::ByteBuffer(std::size_t size) : size_(size) {
  if (size == kTextFileBufferSize && !spareBlocks.empty()) {
    bytes_ = std::move(spareBlocks.back());
    spareBlocks.pop_back();
  } else {
    // Plain new leaves the bytes unset; make_unique would zero them and so touch every page.
    bytes_.reset(new char[size]);
  }
}

ByteBuffer::~ByteBuffer() {
  if (size_ == kTextFileBufferSize && spareBlocks.size() < kSpareBlocks) {
    spareBlocks.push_back(std::move(bytes_));
  }
}

// Moves end_ back onto the 0x1A, so neither that byte nor the rest is handed out: with begin_ at
// 0, "ab", 0x1A, "cd" leaves end_ at 2. finished_ then prevents another Refill().
void TextFileReader::StopAtSubstitute() {
  if (!stopAtSubstitute_) return;
  if (const void* stop = std::memchr(buffer_.data() + begin_, kEndOfInput, end_ - begin_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
    finished_ = true;
  }
}

// True means only that a read was made: the buffer may still be empty, which is why ReadChunk()
// loops.
bool TextFileReader::Refill() {
  if (finished_) return false;
  begin_ = end_ = 0;
  ReadMore(buffer_.size());
  StopAtSubstitute();
  return true;
}

// Loops because one read may return less than asked. The search for a 0x1A waits until
// ReadChunk(), so a caller can look at the head and still call KeepSubstitutes().
std::string_view TextFileReader::PeekHead(std::size_t size) {
  const std::size_t limit = std::min(size, buffer_.size());
  while (!finished_ && end_ < limit && ReadMore(limit) > 0) {
  }
  peeked_ = true;
  return {buffer_.data(), end_};
}

std::string_view TextFileReader::ReadChunk() {
  if (peeked_) {
    peeked_ = false;
    StopAtSubstitute();
  }
  while (begin_ >= end_) {
    if (!Refill()) return {};
  }
  const std::string_view chunk(buffer_.data() + begin_, end_ - begin_);
  consumed_ += chunk.size();
  begin_ = end_;
  return chunk;
}

namespace {

Naming NamingOf(TextFileWriter::Mode mode) {
  return mode == TextFileWriter::Mode::kCreateNew ? Naming::kNew : Naming::kReplace;
}

// Checks the path before the pending file is made, so a taken name fails first.
const std::string& CheckedPath(const std::string& path, TextFileWriter::Mode mode) {
  CheckNameFree(path, NamingOf(mode));
  return path;
}

}  // namespace

TextFileWriter::TextFileWriter(const std::string& path, Mode mode)
    : path_(CheckedPath(path, mode)),
      naming_(NamingOf(mode)),
      file_(FolderOf(path), path),
      buffer_(kTextFileBufferSize) {}

TextFileWriter::~TextFileWriter() = default;

// Flushing first keeps the bytes in order. With 262,000 of 262,144 bytes used, a 200-byte piece
// causes a flush and is then buffered, while one of 262,144 or more goes straight to the file.
void TextFileWriter::WriteRawSlowly(std::string_view bytes) {
  if (bytes.size() > buffer_.size() - used_) Flush();
  if (bytes.size() >= buffer_.size()) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  Append(bytes);
}

// The flush must come first, since NameAs() closes the file; a call after success does nothing.
void TextFileWriter::Close() {
  if (named_) return;
  Flush();
  file_.NameAs(path_, naming_);
  named_ = true;
}

void TextFileWriter::Flush() {
  WriteAll(buffer_.data(), used_);
  used_ = 0;
}

void TextFileWriter::WriteAll(const char* data, std::size_t size) {
  file_.Write(std::string_view(data, size));
}

}  // namespace kestro
