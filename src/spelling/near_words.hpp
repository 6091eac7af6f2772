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
// letter replaced, two neighbours swapped, one letter left out, one letter put in, tried in
// that order from the start of the word. The letters put in are Russian ones (ё included)
// for a word with a Russian letter, Latin ones for the others. A word in capitals, or
// capitalised, gives its suggestions in the same case:
//   NearWords("Превет", knows, 3) == {"Привет"}   (when knows says so)
// A dictionary lookup costs about a microsecond, so a word of n letters costs some 70·n
// lookups: cheap next to the suggestions of a full spelling library.
[[nodiscard]] std::vector<std::string> NearWords(std::string_view word, const KnownWord& knows,
                                                 std::size_t count);

}  // namespace kestro
