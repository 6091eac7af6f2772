// The files of an operation in the encoding of its input, seen by the operation as
// Windows-1251 text (see encoding/transcoding.hpp).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/text_encoding.hpp"
#include "encoding/transcoding.hpp"
#include "operations/line_feed.hpp"
#include "operations/operation_host.hpp"
#include "operations/thread_handoff.hpp"
#include "platform/text_file.hpp"

namespace kestro {

// An input read as Windows-1251 text, whatever its encoding. The encoding is told from the
// first kDetectionHeadSize bytes (or chosen), before anything is taken.
class DecodedInput {
 public:
  // Opens `path`; throws FileError when it cannot. `forOutput`: the text will be encoded
  // back, so the characters behind the stand-ins are kept for it.
  DecodedInput(const std::string& path, EncodingChoice choice, bool forOutput);

  [[nodiscard]] const FileEncoding& encoding() const noexcept { return encoding_; }
  // The queue of the characters behind the stand-ins, for the output; none when the input
  // is read as it is.
  [[nodiscard]] StandIns* standIns() noexcept { return keepsStandIns_ ? &standIns_ : nullptr; }
  [[nodiscard]] std::uint64_t FileSize() const noexcept { return reader_.FileSize(); }

  // Writes the whole input, as Windows-1251, to `sink`; tells `host` how far it has come.
  // With RunThreads::kTwo a thread of its own reads and decodes.
  void FeedTo(ByteSink& sink, OperationHost& host, RunThreads threads);
  // Tells `host` the encoding, and warns of bytes that were no text of it.
  void Report(const std::string& path, OperationHost& host) const;
  void Close() noexcept { reader_.Close(); }

 private:
  // Reads and decodes the whole input into `sink`, telling `host` (if any) how far it has
  // come and `consumed` how many bytes are read.
  void DecodeAll(ByteSink& sink, OperationHost* host, std::atomic<std::uint64_t>& consumed);

  TextFileReader reader_;
  FileEncoding encoding_;
  StandIns standIns_;
  bool keepsStandIns_ = false;
  std::optional<Win1251Decoder> decoder_;  // none: Windows-1251 without a mark, read as it is
  std::string decoded_;
};

// Writes Windows-1251 text into a file in `encoding`, putting back the characters behind
// the stand-ins from `standIns` (see DecodedInput::standIns()).
class EncodedFileSink final : public ByteSink {
 public:
  EncodedFileSink(TextFileWriter& file, FileEncoding encoding, StandIns* standIns);

  void Write(std::string_view bytes) override;
  void WriteLine(std::string_view line) override;
  // Whether it encodes, rather than writing Windows-1251 as it is.
  [[nodiscard]] bool encodes() const noexcept { return encoder_.has_value(); }
  // Warns `host` of characters the encoding had no form for.
  void Report(const std::string& path, OperationHost& host) const;

 private:
  TextFileWriter& file_;
  FileEncoding encoding_;
  std::optional<Win1251Encoder> encoder_;  // none: written as it is
  std::string encoded_;
};

}  // namespace kestro
