// Spacing around delimiter symbols. These routines only ever insert or drop the space
// 0x20, and DeleteSpaceBeforeDelimiters a final NUL; every other byte is copied in order.
// The sets may be passed as texts; callers that work line by line build them once.
//
// Each routine takes an optional `typography`: given one, it follows Russian typography and
// puts no space before a closing quote or bracket (» ” ’ " ' ) ]) nor after an opening quote
// (« „ “), and puts none into or drops none from the kept spans of the line (tags, override
// blocks, addresses, links: text/kept_spans.hpp); the exclude modes then keep the addresses
// that way instead of skipping a part of the line. It holds the spans of the line at hand,
// so one serves a whole run, line by line. Without one (null) the routines are as they
// always were.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_set.hpp"
#include "text/kept_spans.hpp"

namespace kestro {

// A space after each byte of `delimiters` unless the next byte is a space, ".", another
// delimiter, LF or CR; a delimiter in one of the last two places never gets one:
// AddSpaceAfterDelimiters("Yes,sir!", ",!?") == "Yes, sir!". With `typography`,
// "«Бубум!» —" and "{\fad(320,689)}Да" stay as they are, while "Да,<i>нет" still gets
// "Да, <i>нет".
[[nodiscard]] std::string AddSpaceAfterDelimiters(std::string_view s, const ByteSet& delimiters,
                                                  KeptSpans* typography = nullptr);

// Which rules AddSpaceAfterDelimitersExcluding follows besides its exclusion set (the
// setting FixDelimitersMode keeps it as its number). Any other value acts as kNoExclude.
enum class DelimiterExcludeMode : int {
  kNoExclude = 0,
  // Also leave alone everything up to the first space after a web address ("www",
  // "tp://"; with typography, the kept spans alone), a delimiter after a single-character
  // word, and decimal numbers such as 13,14.
  kExclude = 1,
  // The same, and a delimiter in the second-to-last place gets its space.
  kExcludeSpaceBeforeLast = 2,
};

// The same with exclusions: no space before a byte of `exclusions` (or "."), and the rules
// of `mode`.
[[nodiscard]] std::string AddSpaceAfterDelimitersExcluding(std::string_view s,
                                                           const ByteSet& delimiters,
                                                           const ByteSet& exclusions,
                                                           DelimiterExcludeMode mode,
                                                           KeptSpans* typography = nullptr);

// Drops each space that comes before a space, ".", a delimiter, LF or CR, and the last byte
// when it is a space or NUL: DeleteSpaceBeforeDelimiters("Hello ,world  ", ",") ==
// "Hello,world", DeleteSpaceBeforeDelimiters("ok \0", ",") == "ok ".
[[nodiscard]] std::string DeleteSpaceBeforeDelimiters(std::string_view s, const ByteSet& delimiters,
                                                      KeptSpans* typography = nullptr);

// The same, writing into `out` (replaced), for callers that reuse buffers line by line.
void AddSpaceAfterDelimitersInto(std::string_view s, const ByteSet& delimiters, std::string& out,
                                 KeptSpans* typography = nullptr);
void AddSpaceAfterDelimitersExcludingInto(std::string_view s, const ByteSet& delimiters,
                                          const ByteSet& exclusions, DelimiterExcludeMode mode,
                                          std::string& out, KeptSpans* typography = nullptr);
// DeleteSpaceBeforeDelimiters on `s` itself, for texts as long as a whole file: no copy
// beside it.
void DeleteSpaceBeforeDelimitersInPlace(std::string& s, const ByteSet& delimiters,
                                        KeptSpans* typography = nullptr);

}  // namespace kestro
