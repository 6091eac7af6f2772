// Fix delimiters: the spaces around the delimiter symbols of every line put right.
#pragma once

#include "operations/frame.hpp"

namespace kestro {

// What is done to each line: 0 add the missing spaces after delimiters, then drop the
// spaces before them (what the commands use); 1 only add; 2 only drop.
enum class FixMode { kFixAround = 0, kAddAfter = 1, kDeleteBefore = 2 };

// Its log and its ways within the frame; the front ends read them here.
inline constexpr OperationTraits kTextDelimitersFixTraits = {
    .logExtension = "fix",
    .nothingLoggedMessage = "Null Fix-length-file",
    .needsFixDelimiters = true,
    .removesOutputWhenNothingLogged = true,
};

// Writes the input with every changed line fixed to the output, and logs the number of
// each changed line in the ".fix" log. Leaves no output when no line changed.
// The operation as a step of the frame (RunOperation, RunOperationChain).
OperationStep TextDelimitersFixStep(FixMode mode);
OperationOutcome TextDelimitersFix(const OperationCall& call, FixMode mode,
                                   const ProcessingOptions& options, OperationHost& host);

}  // namespace kestro
