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
  kUtf8,           // UTF-8 holding sequences that Windows-1251 text does not (a long text
                   // may hold a few bad bytes: under 1 % of its multi-byte sequences)
  kAsciiOnly,      // no byte above 0x7F and no NUL: read as Windows-1251, which changes nothing
  kCodePage,       // the letters read as Russian text in one single-byte page, or the NUL
                   // bytes of UTF-16 without a byte order mark sit at every other place
  kFallback,       // too little evidence: Windows-1251
};

struct Detection {
  FileEncoding encoding;
  EncodingEvidence evidence = EncodingEvidence::kFallback;
};

// The encoding of a text whose first bytes are `head` (up to kDetectionHeadSize of them).
// `whole` says that `head` is the whole text, so a UTF-8 sequence cut at its end is one bad
// byte rather than the cut of the look. Another single-byte page is named only on at least
// 24 letters above ASCII and a lead that grows as the text gets shorter; whenever the
// evidence is weak, the answer is Windows-1251. Safe to call from several threads at once;
// some tens of microseconds on a subtitle file, about a hundred on 64 KiB of UTF-8.
[[nodiscard]] Detection DetectEncoding(std::string_view head, bool whole);

// The encoding that `choice` gives a text starting with `head`: detection for kAuto; the
// page chosen otherwise, with the byte order mark when the head has the one of that
// encoding (UTF-16 without one is LE). kWin1251 never looks at the head.
[[nodiscard]] FileEncoding ResolveEncoding(EncodingChoice choice, std::string_view head,
                                           bool whole);

}  // namespace kestro
