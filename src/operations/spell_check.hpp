// Spell Check: the words of the subtitles that the dictionaries do not know, in a ".spell"
// log, with suggestions. It writes no output file.
#pragma once

#include "operations/frame.hpp"

namespace kestro {

inline constexpr OperationTraits kSpellCheckTraits = {
    .logExtension = "spell",
    .nothingLoggedMessage = "No Unknown Words!",
    .writesOutput = false,
    .removesEarlierLog = true,
};

// How many suggestions an entry gives at most.
inline constexpr std::size_t kSpellingSuggestions = 3;

// Logs each word (as spelling/spelling_words.hpp picks them) that neither the dictionaries
// of the options' LoadSpelling nor the user's words know: "12 = Unknown word: превет
// (привет)", with up to kSpellingSuggestions known words one slip away. Russian and mixed
// words go to the Russian dictionary, Latin ones to the English one when there is one.
OperationStep SpellCheckStep();
OperationOutcome SpellCheck(const OperationCall& call, const ProcessingOptions& options,
                            OperationHost& host);

}  // namespace kestro
