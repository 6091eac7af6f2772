#include "operations/encoded_text.hpp"

#include <cstdio>

#include "encoding/detection.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Pads to at least four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
std::string CodePointName(int codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// "1 byte is" or "3 bytes are".
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count);
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

}  // namespace

DecodedInput::DecodedInput(const std::string& path, EncodingChoice choice, bool forOutput)
    : reader_(path) {
  // Peeking leaves the bytes to be read again as text. A head as long as the file tells the
  // resolver that it sees the whole input and not a cut-off beginning.
  const std::string_view head = reader_.PeekHead(kDetectionHeadSize);
  encoding_ = ResolveEncoding(choice, head, head.size() == reader_.FileSize());
  if (IsPlainWin1251(encoding_)) return;
  keepsStandIns_ = forOutput;
  decoder_.emplace(encoding_, keepsStandIns_ ? &standIns_ : nullptr);
  // A 0x1A byte may belong to a UTF-16 character; the decoder ends the text at U+001A.
  if (encoding_.encoding == TextEncoding::kUtf16Le ||
      encoding_.encoding == TextEncoding::kUtf16Be) {
    reader_.KeepSubstitutes();
  }
}

void DecodedInput::FeedTo(ByteSink& sink, OperationHost& host, RunThreads threads) {
  std::atomic<std::uint64_t> consumed{0};
  if (!decoder_ || threads == RunThreads::kOne) {
    DecodeAll(sink, &host, consumed);
  } else {
    // The worker gets no host, so the sink and the host are called from this thread alone. The
    // count it shares only shows progress and orders no other data, hence the relaxed access; it
    // may run ahead of the block being written.
    ThreadedSource decoded([&](ByteSink& blocks) { DecodeAll(blocks, nullptr, consumed); });
    for (std::string_view block = decoded.Take(); !block.empty(); block = decoded.Take()) {
      sink.Write(block);
      host.Yield(consumed.load(std::memory_order_relaxed), reader_.FileSize());
    }
  }
}

void DecodedInput::DecodeAll(ByteSink& sink, OperationHost* host,
                             std::atomic<std::uint64_t>& consumed) {
  for (std::string_view chunk = reader_.ReadChunk(); !chunk.empty(); chunk = reader_.ReadChunk()) {
    if (decoder_) {
      decoded_.clear();
      decoder_->Decode(chunk, decoded_);
      sink.Write(decoded_);
    } else {
      sink.Write(chunk);
    }
    consumed.store(reader_.BytesConsumed(), std::memory_order_relaxed);
    if (host != nullptr) host->Yield(reader_.BytesConsumed(), reader_.FileSize());
    if (decoder_ && decoder_->ended()) break;
  }
  // Reached also when the decoder ended the text early, since finishing may still add output. The
  // buffer is cleared first so that the last chunk is not written twice.
  if (decoder_) {
    decoded_.clear();
    decoder_->Finish(decoded_);
    sink.Write(decoded_);
  }
}

void DecodedInput::Report(const std::string& path, OperationHost& host) const {
  host.TellEncoding(path, DescribeEncoding(encoding_));
  if (!decoder_ || decoder_->faults().count == 0) return;
  const DecodingFaults& faults = decoder_->faults();
  std::string text = CountOf(faults.count, "byte is", "bytes are");
  text += " no text in ";
  text += DescribeEncoding(encoding_);
  text += faults.count == 1 ? " and was kept as it is" : " and were kept as they are";
  text += "; the first at byte ";
  text += std::to_string(faults.firstOffset);
  host.Warn(path, text);
}

EncodedFileSink::EncodedFileSink(TextFileWriter& file, FileEncoding encoding, StandIns* standIns)
    : file_(file), encoding_(encoding) {
  if (IsPlainWin1251(encoding)) return;
  encoder_.emplace(encoding, standIns);
  Write({});  // the byte order mark, also before an output of no lines
}

void EncodedFileSink::Write(std::string_view bytes) {
  if (!encoder_) {
    file_.WriteRaw(bytes);
    return;
  }
  encoded_.clear();
  encoder_->Encode(bytes, encoded_);
  file_.WriteRaw(encoded_);
}

void EncodedFileSink::WriteLine(std::string_view line) {
  if (!encoder_) {
    file_.WriteLine(line);
    return;
  }
  // The line end goes through the encoder too, because in UTF-16 its characters take two bytes
  // each.
  Write(line);
  Write(kLineEnd);
}

void EncodedFileSink::Report(const std::string& path, OperationHost& host) const {
  if (!encoder_ || encoder_->losses().count == 0) return;
  const EncodingLosses& losses = encoder_->losses();
  std::string text = CountOf(losses.count, "character has", "characters have");
  text += " no form in ";
  text += DescribeEncoding(encoding_);
  text += losses.count == 1 ? " and was" : " and were";
  text += " written in a plain form (\" ' - ... or ?); the first is ";
  text += CodePointName(losses.firstCodePoint);
  host.Warn(path, text);
}

}  // namespace kestro
