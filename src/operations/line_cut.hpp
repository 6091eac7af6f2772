// Set length: every line longer than the line length replaced by the pieces of its cut.
#pragma once

#include "operations/frame.hpp"

namespace kestro {

// Its log and its ways within the frame; the front ends read them here.
inline constexpr OperationTraits kTextLineCutTraits = {
    .logExtension = "log",
    .nothingLoggedMessage = "Null Log-file",
};

// Copies the input line by line, cutting each line longer than sedSubLineLength with the
// plain or (cbLineCutEqual) the equal cut. Logs cuts into more than sedSubLineCount lines,
// cuts whose first piece starts with a space or a dialog dash, and extra empty lines
// between subtitles; saves the ".log" only with WriteLogOnSetLength.
// The operation as a step of the frame (RunOperation, RunOperationChain).
OperationStep TextLineCutStep(const ProcessingOptions& options);
OperationOutcome TextLineCut(const OperationCall& call, const ProcessingOptions& options,
                             OperationHost& host);

}  // namespace kestro
