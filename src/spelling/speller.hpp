// The dictionaries a spelling check asks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// A dictionary of one language. Not safe to ask from two threads at once: the front ends run
// one command at a time.
class Speller {
 public:
  virtual ~Speller() = default;
  // Whether it knows `word`, a Windows-1251 word.
  [[nodiscard]] virtual bool Knows(std::string_view word) = 0;
};

struct SpellingDictionaries {
  std::shared_ptr<Speller> russian;  // never null
  std::shared_ptr<Speller> english;  // null when there is none: Latin words are not checked
  // The words the user told the check to take as they are, folded (FoldCase).
  std::vector<std::string> userWords;
};

// The dictionaries of a spelling check, loaded when first asked for; dictionaries that
// cannot be had are a std::runtime_error that says why.
using SpellingSource = std::function<SpellingDictionaries()>;

// Words of a user's list, one a line, in UTF-8 or else Windows-1251: folded (FoldCase),
// without the empty lines, those that start with "#", and the UTF-8 words with letters
// Windows-1251 lacks (no word of a text the check reads can match them).
[[nodiscard]] std::vector<std::string> ParseUserWords(std::string_view text);

}  // namespace kestro
