// Text correction: NUL bytes, spaces at the ends, en dashes, double spaces and, each behind
// its option, letter case after joiners, the letter yo and angle quotes.
#pragma once

#include "operations/frame.hpp"

namespace kestro {

// Its log and its ways within the frame; the front ends read them here.
inline constexpr OperationTraits kSubtitlesCorrectionTraits = {
    .logExtension = "corr",
    .nothingLoggedMessage = "No Need Corrections!",
    .removesOutputWhenNothingLogged = true,
};

// Writes the corrected text to the output and logs every step that changed a line in the
// ".corr" log; leaves no output when nothing needed a correction.
// The operation as a step of the frame (RunOperation, RunOperationChain).
OperationStep SubtitlesCorrectionStep();
OperationOutcome SubtitlesCorrection(const OperationCall& call, const ProcessingOptions& options,
                                     OperationHost& host);

}  // namespace kestro
