// The ASS reader on any bytes, written in pieces of varying size: the text is refused
// with a FormatError or comes back whole from the verbatim bytes and the cues' raw text,
// the same for any pieces; rebuilding a cue from its lines, as they are or changed, gives
// the lines with every markup piece of the cue back among them, in order.
#include "fuzz/fuzz_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kestro::fuzz::CheckReader(kestro::SubtitleFormat::kAss, data, size);
}
