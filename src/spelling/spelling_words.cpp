#include "spelling/spelling_words.hpp"

#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr char kStandIn = '\x98';  // a character the code page lacks
constexpr char kEllipsis = '\x85';
constexpr char kEnDash = '\x96';
constexpr char kEmDash = '\x97';

bool IsCyrillicLetter(char c) {
  return IsCyrillicCapital(c) || IsCyrillicSmall(c);
}
bool IsLatinLetter(char c) {
  return IsLatinCapital(c) || IsLatinSmall(c);
}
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
  return IsDigit(c) || c == '_' || c == kStandIn;
}
bool EndsSentence(char c) {
  return c == '.' || c == '!' || c == '?' || c == kEllipsis;
}
bool IsDash(char c) {
  return c == '-' || c == kEnDash || c == kEmDash;
}

// Whether `line` opens with a dash of dialogue: a dash, then a space or a capital, after any
// spaces ("- Домой!", "-Домой!").
bool OpensDialogue(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  return i != std::string_view::npos && i + 1 < line.size() && IsDash(line[i]) &&
         (line[i + 1] == ' ' || IsCapitalLetter(line[i + 1]));
}

}  // namespace

const std::vector<SpellingWord>& SpellingWords::Find(std::string_view line) {
  words_.clear();
  if (OpensDialogue(line)) sentenceOpen_ = true;
  SpanWalker kept(kept_.Find(line));
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (!IsLetter(c)) {
      if (EndsSentence(c) && !kept.Holds(i)) sentenceOpen_ = true;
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
        (i < line.size() && BelongsToCode(line[i])) || i - begin < 2 || i - begin > kLongestWord ||
        (IsCapitalLetter(line[begin]) && !opensSentence)) {
      continue;
    }
    const WordScript script = !latin     ? WordScript::kCyrillic
                              : cyrillic ? WordScript::kMixed
                                         : WordScript::kLatin;
    words_.push_back({begin, i, script});
  }
  return words_;
}

}  // namespace kestro
