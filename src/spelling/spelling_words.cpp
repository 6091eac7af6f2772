#include "spelling/spelling_words.hpp"

#include <algorithm>

#include "encoding/transcoding.hpp"
#include "text/russian_typography.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using typography::EndsSentenceMark;

bool IsLetter(char c) {
  return IsCyrillicLetter(c) || IsLatinLetter(c);
}
constexpr char kRightQuote = '\x92';  // ’, typed for an apostrophe
// Longer runs of letters are no words: no dictionary holds them.
constexpr std::size_t kLongestWord = 64;

// A byte inside a word between two letters.
bool JoinsLetters(char c) {
  return c == '-' || c == '\'' || c == kRightQuote;
}
// A byte next to a run of letters that makes it part of something that is no word.
bool BelongsToCode(char c) {
  return IsDigit(c) || c == '_' || c == kStandInByte;
}
bool IsDash(char c) {
  return c == '-' || c == typography::kEnDash || c == typography::kEmDash;
}

// Whether `line` opens with a dash of dialogue: a dash, then a space or a capital, after any
// spaces ("- Домой!", "-Домой!").
bool OpensDialogue(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  return i != std::string_view::npos && i + 1 < line.size() && IsDash(line[i]) &&
         (line[i + 1] == ' ' || IsCapitalLetter(line[i + 1]));
}

// Whether the byte at `i` opens direct speech: a quote or a dash after a colon ("сказал:
// «Да»", "ответила: — Нет").
bool OpensQuotedSpeech(std::string_view line, std::size_t i) {
  const char c = line[i];
  if (!IsDash(c) && !typography::IsOpeningQuote(c) && c != '"') return false;
  while (i > 0 && line[i - 1] == ' ')
    --i;
  return i > 0 && line[i - 1] == ':';
}

bool IsInCapitals(std::string_view word) {
  return std::none_of(word.begin(), word.end(),
                      [](char c) { return IsLatinSmall(c) || IsCyrillicSmall(c); });
}

}  // namespace

const std::vector<SpellingWord>& SpellingWords::Find(std::string_view line) {
  words_.clear();
  found_.clear();
  if (OpensDialogue(line)) sentenceOpen_ = true;
  SpanWalker kept(kept_.Find(line));
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (!IsLetter(c)) {
      if (!kept.Holds(i) && (EndsSentenceMark(c) || OpensQuotedSpeech(line, i)))
        sentenceOpen_ = true;
      ++i;
      continue;
    }
    const std::size_t begin = i;
    bool cyrillic = false;
    bool latin = false;
    while (i < line.size()) {
      if (IsCyrillicLetter(line[i])) {
        cyrillic = true;
      } else if (IsLatinLetter(line[i])) {
        latin = true;
      } else if (!(JoinsLetters(line[i]) && i + 1 < line.size() && IsLetter(line[i + 1]))) {
        break;
      }
      ++i;
    }
    if (kept.Holds(begin)) continue;  // a tag's letters neither open nor close a sentence
    const bool opensSentence = sentenceOpen_;
    sentenceOpen_ = false;
    if ((begin > 0 && BelongsToCode(line[begin - 1])) ||
        (i < line.size() && BelongsToCode(line[i])) || i - begin < 2 || i - begin > kLongestWord) {
      continue;
    }
    const WordScript script = !latin     ? WordScript::kCyrillic
                              : cyrillic ? WordScript::kMixed
                                         : WordScript::kLatin;
    const std::string_view word = line.substr(begin, i - begin);
    found_.push_back(
        {{begin, i, script}, IsCapitalLetter(line[begin]) && !opensSentence, IsInCapitals(word)});
  }
  // A line written all in capitals (a sign, a song, a shout) is checked whole: its words are
  // no names.
  const bool inCapitals =
      found_.size() >= 2 && std::all_of(found_.begin(), found_.end(),
                                        [](const Found& found) { return found.inCapitals; });
  for (const Found& found : found_) {
    if (!found.name || inCapitals) words_.push_back(found.word);
  }
  return words_;
}

}  // namespace kestro
