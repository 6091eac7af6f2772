// Suggestions for a misspelt word: the known words one slip of the keyboard away.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// Whether a dictionary knows a Windows-1251 word.
using KnownWord = std::function<bool(std::string_view word)>;

// At most `count` words one edit away from `word` (Windows-1251) that `knows` accepts: one
// letter replaced, two neighbours swapped, one letter left out or one put in. The letters
// put in are Russian ones (ё included) for a word with a Russian letter, Latin ones for the
// others. The likeliest slips come first: swaps, one vowel for another and a consonant for
// its voiced or voiceless pair (з/с, д/т), then a letter doubled or undoubled and a vowel
// left out or put in, then other consonants replaced, left out or put in, and last any other
// change to the first letter; in each kind, from the start of the word. A word of more
// than 30 letters gets none. A word in capitals, or capitalised, gives its suggestions in
// the same case:
//   NearWords("Превет", knows, 3) == {"Привет", ...}   (as `knows` says)
// Every edit is asked about: a word of n letters costs some 70·n lookups, about a
// microsecond each with Hunspell, which is cheap next to Hunspell's own suggestions.
[[nodiscard]] std::vector<std::string> NearWords(std::string_view word, const KnownWord& knows,
                                                 std::size_t count);

}  // namespace kestro
