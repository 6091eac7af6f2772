// Puts the letter ё back into words typed with е, as the ё table says (spelling/yo_table.hpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spelling/yo_table.hpp"
#include "text/kept_spans.hpp"

namespace kestro {

// A word of a line that the table has a ё form of, one the line lacks.
struct YoFinding {
  std::string before;        // the word as the line had it (Windows-1251)
  std::string after;         // the same word with its ё letters, in the letter case of `before`
  YoUse use = YoUse::kNone;  // kRestore: `after` replaced it; kSuggest: only told
};

// Restores ё in the lines of one run, reusing its storage from line to line.
//
// A word is a run of Cyrillic letters; a hyphen parts it, so "кое-где" is two words. A word
// that a Latin letter, a digit, "_" or a character of no Windows-1251 form touches is part of
// something else and is left alone, as are the words inside tags, override blocks, e-mail
// addresses and links (text/kept_spans.hpp). The letter case of every letter stays: "Еще"
// gives "Ещё", "ЕЩЕ" gives "ЕЩЁ"; a word that starts with a capital takes the table's
// reading for capitalised words (names are often only that).
class YoRestorer {
 public:
  explicit YoRestorer(const YoDictionary& dictionary) : dictionary_(dictionary) {}

  // Rewrites the words of `line` that the table restores, in place (ё takes as many bytes
  // as е), and returns what it found, restored and suggested words in the order they stand.
  const std::vector<YoFinding>& Restore(std::string& line);

 private:
  void Look(std::string& line, std::size_t begin, std::size_t end);

  const YoDictionary& dictionary_;
  KeptSpans kept_;
  std::string folded_;
  std::vector<YoFinding> findings_;
};

}  // namespace kestro
