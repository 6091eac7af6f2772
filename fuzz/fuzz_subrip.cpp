// The SubRip reader on any bytes, written in pieces of varying size: the text is refused
// with a FormatError or comes back whole from the verbatim bytes and the cues' raw text,
// the same for any pieces; rebuilding a cue from its lines, as they are or changed, gives
// the lines with every markup piece of the cue back among them, in order. Its shortcut for
// common cues hands over what the general reader alone does, and refuses the same line.
#include "formats/reader_parts.hpp"
#include "fuzz/fuzz_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestro;
  using namespace kestro::fuzz::reader_check;
  fuzz::CheckReader(SubtitleFormat::kSubRip, data, size);
  fuzz::Input input(data, size);
  const auto step = static_cast<unsigned>(input.Number(1, 255));
  const auto offset = static_cast<unsigned>(input.Number(0, 255));
  const std::string_view text = input.Rest();
  for (const unsigned pieces : {0u, step}) {
    const Outcome shortcut =
        ReadInPieces(SubtitleFormat::kSubRip, text, pieces, offset, MakeSubRipReader);
    const Outcome general =
        ReadInPieces(SubtitleFormat::kSubRip, text, pieces, offset, MakeGeneralSubRipReader);
    fuzz::Check(shortcut.refused == general.refused && shortcut.errorLine == general.errorLine &&
                    shortcut.written == general.written && shortcut.seen == general.seen,
                "the shortcut reads as the general reader");
  }
  return 0;
}
