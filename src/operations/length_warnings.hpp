// The length test: every subtitle block checked against the length limits, with a warnings
// log and an error count.
#pragma once

#include <string_view>

#include "operations/frame.hpp"

namespace kestro {

// Its log and its ways within the frame; the front ends read them here.
inline constexpr OperationTraits kTextLineTestTraits = {
    .logExtension = "len",
    .nothingLoggedMessage = "No Legth Warnings!",
    .writesOutput = false,
    .removesEarlierLog = true,
    .groupsOpenWithHeader = true,
};

// What ends every entry that counts as an error (and among the wrong subtitles): the length
// and line-count faults, a leading space and the timing faults marked ">>>".
inline constexpr std::string_view kErrorEntryEnd = " <<< Error >>>";

// Whether an entry of the length test's log counts as an error, by its end.
[[nodiscard]] constexpr bool IsErrorEntry(std::string_view entry) {
  return entry.ends_with(kErrorEntryEnd);
}

// Reads the input block by block (a header line, then text lines up to an empty line) and
// logs, in the ".len" log, over-long lines and blocks (a SubtitleFullLength of 0 or less
// sets no limit on a block's length), lines wider than PixelTextWidthMax,
// leading spaces, tags, capitals and, when asked, unbalanced or needlessly many lines; in a
// subtitle file with times, each cue's times too (see CueTimingChecks). The
// number of error entries goes to the status text. Writes no output file; an earlier ".len"
// is removed whether or not a new one follows.
// The operation as a step of the frame (RunOperation, RunOperationChain).
OperationStep TextLineTestStep();
OperationOutcome TextLineTest(const OperationCall& call, const ProcessingOptions& options,
                              OperationHost& host);

}  // namespace kestro
