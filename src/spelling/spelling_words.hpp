// The words of subtitle lines that a spelling check asks a dictionary about.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/kept_spans.hpp"

namespace kestro {

// The letters a word is written in.
enum class WordScript { kCyrillic, kLatin, kMixed };

// A word of a line: the bytes [begin, end), 0-based.
struct SpellingWord {
  std::size_t begin = 0;
  std::size_t end = 0;
  WordScript script = WordScript::kCyrillic;
  friend bool operator==(const SpellingWord&, const SpellingWord&) = default;
};

// Finds the words to check in the Windows-1251 lines of one text, line by line, reusing its
// storage. A word is a run of letters, with a hyphen or an apostrophe (' or ’) inside it
// ("кто-то", "don't"). Left out:
// - words in tags, override blocks, e-mail addresses and links (text/kept_spans.hpp);
// - words that touch a digit, a "_" or a character of no Windows-1251 form ("5км", "mp3",
//   "все́" with its stress mark): codes, numbers and words the check cannot see whole;
// - one-letter words: initials and abbreviations ("А. С. Пушкин", "т. е."), and runs of more
//   than 64 letters, which are no words;
// - words that start with a capital inside a sentence: names. A sentence opens at the start
//   of the text and of each subtitle (StartSentence), after ".", "!", "?" or "…", after the
//   dash that opens a line of dialogue ("- Да", "-Да"), and at direct speech, a quote or a
//   dash after a colon ("сказал: «Да»"); it carries over from line to line. A line of two
//   words or more written all in capitals has no names: each of its words is checked.
class SpellingWords {
 public:
  // The words of `line`, in order.
  const std::vector<SpellingWord>& Find(std::string_view line);
  // The next word opens a sentence: a new subtitle begins.
  void StartSentence() noexcept { sentenceOpen_ = true; }

 private:
  // A word of the line, and whether it is taken for a name.
  struct Found {
    SpellingWord word;
    bool name = false;
    bool inCapitals = false;
  };

  KeptSpans kept_;
  std::vector<Found> found_;
  std::vector<SpellingWord> words_;
  bool sentenceOpen_ = true;
};

}  // namespace kestro
