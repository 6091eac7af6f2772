// Line-by-line text files with the program's line rules.
//
// Reading: a line ends at CR, and an LF right after that CR belongs to the same line end;
// any other LF is an ordinary byte. The input ends at its physical end or at its first
// 0x1A. A read at the end of input yields an empty line. Writing: every line is followed
// by CR LF. Both stream through a fixed buffer, so memory stays bounded by the longest line.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/large_memory.hpp"
#include "platform/pending_file.hpp"
#include "text/byte_search.hpp"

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

  // The next line without its line end; "" once the input is exhausted. The view stays
  // valid until the next read.
  [[nodiscard]] std::string_view ReadLine() {
    // The common case inline: the line lies whole in the buffer.
    if (!afterCr_ && begin_ < end_) {
      const char* data = buffer_.data() + begin_;
      if (const char* cr = FindByte(data, buffer_.data() + end_, '\r')) {
        const auto length = static_cast<std::size_t>(cr - data);
        begin_ += length + 1;
        consumed_ += length + 1;
        SkipLineFeedAfterCr();
        return {data, length};
      }
    }
    return ReadSpanningLine();
  }
  // The next stretch of raw input, line ends and all; "" at the end of input. For readers
  // that read line ends themselves; not to be mixed with ReadLine.
  [[nodiscard]] std::string_view ReadChunk();

  // True when no byte is left before the end of input.
  [[nodiscard]] bool AtEnd() { return !(begin_ < end_ && !afterCr_) && !HasInput(); }

  // How far reading has come, for progress displays.
  [[nodiscard]] std::uint64_t BytesConsumed() const noexcept { return consumed_; }
  [[nodiscard]] std::uint64_t FileSize() const noexcept { return fileSize_; }

  void Close() noexcept;

 private:
  // Makes unread input available in the buffer; false at the end of input.
  bool HasInput();
  // Reads the next block of the file into the buffer; false at the end of input.
  bool Refill();
  // Passes over an LF that directly follows the CR just read.
  void SkipLineFeedAfterCr() {
    // When the CR was the last byte loaded, the LF is looked for after the next load.
    afterCr_ = begin_ == end_;
    if (!afterCr_ && buffer_[begin_] == '\n') {
      ++begin_;
      ++consumed_;
    }
  }
  // ReadLine for a line that does not end within the buffer as loaded.
  std::string_view ReadSpanningLine();

  std::string path_;
  int fd_ = -1;
  ByteBuffer buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;   // the physical end or a 0x1A has been met
  bool afterCr_ = false;    // the last line ended at a CR, so an LF next belongs to it
  GrowableBytes longLine_;  // a line that spans buffer loads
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
