/*
 * Rewrites е as ё in a Windows-1251 line, word by word. Restore cuts out the runs of Cyrillic
 * letters and hands those that stand free to Look, which asks the dictionary about the folded word
 * and records what it finds. A replacement is as long as the word, so the loop's index and the
 * kept spans still fit the line after a change.
 */
#include "spelling/yo_restoration.hpp"

#include "encoding/transcoding.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr char kSmallYe = '\xE5';
constexpr char kCapitalYe = '\xC5';

// Whether a byte next to a word makes it part of something that is no Russian word: a
// Latin letter, a digit, "_" or a character of no Windows-1251 form ("mail_еще", "все́").
bool JoinsWord(char c) {
  return IsLatinLetter(c) || IsDigit(c) || c == '_' || c == kStandInByte;
}

}  // namespace

const std::vector<YoFinding>& YoRestorer::Restore(std::string& line) {
  findings_.clear();
  if (line.find(kSmallYe) == std::string::npos && line.find(kCapitalYe) == std::string::npos) {
    return findings_;
  }
  SpanWalker kept(kept_.Find(line));
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsCyrillicLetter(line[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < line.size() && IsCyrillicLetter(line[i]))
      ++i;
    const bool touches =
        (begin > 0 && JoinsWord(line[begin - 1])) || (i < line.size() && JoinsWord(line[i]));
    if (!touches && !kept.Holds(begin)) Look(line, begin, i);
  }
  return findings_;
}

void YoRestorer::Look(std::string& line, std::size_t begin, std::size_t end) {
  const std::string_view word = std::string_view(line).substr(begin, end - begin);
  // The length limit keeps the shift by `k` below under 64 bits.
  if (word.size() > YoDictionary::kMaxWordLength ||
      word.find_first_of(std::string_view("\xE5\xC5", 2)) == std::string_view::npos) {
    return;
  }
  folded_.assign(word);
  FoldCaseInPlace(folded_);
  const std::optional<YoDictionary::Reading> reading =
      dictionary_.Find(folded_, IsCyrillicCapital(word.front()));
  if (!reading) return;
  std::string after(word);
  for (std::size_t k = 0; k < after.size(); ++k) {
    // For "Еще" and the reading of "ещё" the mask is 4, so just the letter at index 2 changes.
    if ((reading->yoLetters >> k & 1) == 0) continue;
    if (after[k] == kSmallYe) after[k] = kSmallYo;
    if (after[k] == kCapitalYe) after[k] = kCapitalYo;
  }
  // A word that already has its ё letters comes out unchanged and is no finding.
  if (after == word) return;
  findings_.push_back({std::string(word), after, reading->use});
  if (reading->use == YoUse::kRestore) line.replace(begin, after.size(), after);
}

}  // namespace kestro
