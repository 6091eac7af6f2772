// Text files read and written in stretches through a fixed buffer.
//
// Reading: the input ends at its physical end or at its first 0x1A (unless told otherwise).
// Writing: lines are followed by CR LF, and the file appears only when written whole. (The lines of
// an input are the work of LineFeed.)
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pending_file.hpp"

namespace kestro {

// A fixed block of bytes left uninitialized, so a small file touches only the memory pages
// it uses. Blocks are reused: a command on a folder opens thousands of files, and fresh
// blocks would cost each of them system calls and page faults.
class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t size);
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  [[nodiscard]] char* data() noexcept { return bytes_.get(); }
  [[nodiscard]] const char* data() const noexcept { return bytes_.get(); }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return bytes_[i]; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

class TextFileReader {
 public:
  // Opens `path` for reading; throws FileError when it cannot.
  explicit TextFileReader(const std::string& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next stretch of the input; "" at the end of input. The view stays valid until the
  // next read.
  [[nodiscard]] std::string_view ReadChunk();

  // The first bytes of the input, up to `size` (at most a stretch's worth), read without
  // taking them: the first ReadChunk() starts at the start again. Before any ReadChunk().
  [[nodiscard]] std::string_view PeekHead(std::size_t size);
  // A 0x1A ends nothing from now on: for encodings whose characters may hold that byte.
  void KeepSubstitutes() noexcept { stopAtSubstitute_ = false; }

  // How far reading has come, for progress displays.
  [[nodiscard]] std::uint64_t BytesConsumed() const noexcept { return consumed_; }
  [[nodiscard]] std::uint64_t FileSize() const noexcept { return fileSize_; }

  void Close() noexcept;

 private:
  // Reads the next block of the file into the buffer; false at the end of input.
  bool Refill();
  // Reads into the buffer from end_ on, at most up to `limit`; 0 at the physical end.
  std::size_t ReadMore(std::size_t limit);
  // Ends the input at a 0x1A among the bytes not yet taken.
  void StopAtSubstitute();

  std::string path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  ByteBuffer buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;  // the physical end or a 0x1A has been met
  bool peeked_ = false;    // the buffer holds the head, not yet searched for a 0x1A
  bool stopAtSubstitute_ = true;
  std::uint64_t consumed_ = 0;
  std::uint64_t fileSize_ = 0;
};

// Writes a file that appears under its name only when Close() has written it whole (see
// PendingFile); a writer destroyed before that leaves no trace.
class TextFileWriter {
 public:
  enum class Mode {
    kCreateNew,  // nothing may be at the path (Naming::kNew)
    kReplace,    // a file or link at the path is replaced, never written through (kReplace)
  };

  // Throws FileError when the file cannot be made, or when the path is taken in a way
  // `mode` does not allow (checked now, before anything is written, and again at the end).
  TextFileWriter(const std::string& path, Mode mode);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Writes `line` followed by CR LF.
  void WriteLine(std::string_view line) {
    if (line.size() + 2 <= buffer_.size() - used_) {
      // The common short line: one copy into the buffer.
      Append(line);
      Append("\r\n");
      return;
    }
    WriteRaw(line);
    WriteRaw("\r\n");
  }
  // Writes bytes as they are.
  void WriteRaw(std::string_view bytes) {
    if (bytes.size() < buffer_.size() - used_) {
      Append(bytes);  // the common short piece inline
      return;
    }
    WriteRawSlowly(bytes);
  }
  // Flushes the buffer and gives the file its name; throws FileError when it cannot.
  void Close();

 private:
  void Flush();
  // WriteRaw for bytes that do not fit in the buffer as it is.
  void WriteRawSlowly(std::string_view bytes);
  // Copies `bytes` into the buffer, which must have room for them.
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may carry no pointer at all
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void WriteAll(const char* data, std::size_t size);

  std::string path_;
  Naming naming_;
  PendingFile file_;
  bool named_ = false;
  ByteBuffer buffer_;
  std::size_t used_ = 0;
};

}  // namespace kestro
