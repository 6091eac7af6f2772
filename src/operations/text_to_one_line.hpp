// Text to one line: every paragraph of a subtitle file joined into one line.
#pragma once

#include "operations/frame.hpp"

namespace kestro {

// Its log and its ways within the frame; the front ends read them here.
inline constexpr OperationTraits kTextToOneLineTraits = {
    .logExtension = "full",
    .nothingLoggedMessage = "Null Full-length-file",
};

// Joins each paragraph's cleaned-up lines with single spaces. A paragraph ends at a blank
// line (an empty line follows it in the output) or where a line starts with a space, "-",
// "*" or, with cbFirstNumber, a digit. Logs, in the ".full" log, every line whose cleaned-up
// length exceeds SubtitleFullLength; none when that is 0 or less (no limit).
// The operation as a step of the frame (RunOperation, RunOperationChain).
OperationStep TextToOneLineStep();

// A subtitle that is already broken well: no line longer than `maxLength`, no more lines
// than `maxLines`.
struct SubtitleShape {
  int maxLength = 0;
  int maxLines = 0;
};
// The step that leaves a subtitle (a group of lines up to a blank line) of that shape as it
// is, each cleaned-up line a line of its own, and joins the others; All in One takes it
// with the Russian typography rules, so that a subtitle an editor broke is not broken anew.
OperationStep TextToOneLineStep(SubtitleShape keep);
OperationOutcome TextToOneLine(const OperationCall& call, const ProcessingOptions& options,
                               OperationHost& host);

}  // namespace kestro
