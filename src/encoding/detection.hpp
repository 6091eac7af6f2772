// Which encoding a text file is in, told from its first bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "encoding/text_encoding.hpp"

namespace kestro {

// How much of a file's start detection looks at.
inline constexpr std::size_t kDetectionHeadSize = std::size_t{64} << 10;

// What a detection rests on.
enum class EncodingEvidence {
  kByteOrderMark,  // UTF-8, UTF-16 LE or UTF-16 BE by their byte order mark
  kUtf8,           // valid UTF-8 holding multi-byte sequences
  kAsciiOnly,      // no byte above 0x7F: read as Windows-1251, which changes nothing
  kCodePage,       // the letters read as Russian text in one single-byte page
  kFallback,       // too little evidence: Windows-1251
};

struct Detection {
  FileEncoding encoding;
  EncodingEvidence evidence = EncodingEvidence::kFallback;
};

// The encoding of a text whose first bytes are `head` (up to kDetectionHeadSize of them).
// `whole` says that `head` is the whole text, so a UTF-8 sequence cut at its end is a fault
// rather than the cut of the look. A Windows-1251 text is never taken for another page:
// whenever the evidence is weak, the answer is Windows-1251. Safe to call from several
// threads at once; some tens of microseconds on a subtitle file, which it seldom reads to
// the end of the head.
[[nodiscard]] Detection DetectEncoding(std::string_view head, bool whole);

// The encoding that `choice` gives a text starting with `head`: detection for kAuto; the
// page chosen otherwise, with the byte order mark when the head has the one of that
// encoding (UTF-16 without one is LE). kWin1251 never looks at the head.
[[nodiscard]] FileEncoding ResolveEncoding(EncodingChoice choice, std::string_view head,
                                           bool whole);

}  // namespace kestro
