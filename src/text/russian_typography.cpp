#include "text/russian_typography.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro::typography {
namespace {

// The Windows-1251 bytes of a UTF-8 word made of Russian letters and ASCII. The word lists
// below are written readably and converted once.
std::string Cp1251OfRussian(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80 || i + 1 == utf8.size()) {
      out.push_back(static_cast<char>(lead));
      continue;
    }
    const auto code = static_cast<unsigned>(((lead & 0x1F) << 6) |
                                            (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    if (code == 0x401) {
      out.push_back('\xA8');  // Ё
    } else if (code == 0x451) {
      out.push_back('\xB8');  // ё
    } else if (code == 0xB0) {
      out.push_back('\xB0');  // °
    } else {
      out.push_back(static_cast<char>(code - 0x410 + 0xC0));  // А..я
    }
  }
  return out;
}

// A short word in small letters packed into a number: its bytes, then its length. Words of
// more than seven bytes are in no list and pack to 0.
std::uint64_t PackedSmall(std::string_view word) {
  if (word.empty() || word.size() > 7) return 0;
  std::uint64_t packed = 0;
  for (const char c : word)
    packed = (packed << 8) | static_cast<unsigned char>(LowerChar1251(c));
  return (packed << 8) | word.size();
}

// A list of small-letter words, looked up by their packed form.
class WordList {
 public:
  WordList(std::initializer_list<std::string_view> utf8) {
    for (const std::string_view word : utf8)
      words_.push_back(PackedSmall(Cp1251OfRussian(word)));
    std::sort(words_.begin(), words_.end());
  }
  [[nodiscard]] bool Holds(std::uint64_t packed) const {
    return packed != 0 && std::binary_search(words_.begin(), words_.end(), packed);
  }

 private:
  std::vector<std::uint64_t> words_;
};

// Words a line does not end with: one-letter words, short prepositions and conjunctions,
// and the negations.
const WordList& KeepsNextWord() {
  static const WordList list = {"в",     "и",      "с",    "к",    "а",      "о",   "у",   "я",
                                "на",    "не",     "ни",   "по",   "за",     "из",  "от",  "до",
                                "но",    "да",     "во",   "со",   "ко",     "об",  "обо", "изо",
                                "ото",   "без",    "для",  "при",  "про",    "над", "под", "или",
                                "из-за", "из-под", "безо", "подо", "передо", "ль",  "аж",  "уж"};
  return list;
}

// Particles that do not start a line: they stay with the word before.
const WordList& KeepsPreviousWord() {
  static const WordList list = {"бы", "б", "ли", "ль", "же", "ж"};
  return list;
}

// Particles joined by a hyphen to the word before: кто-то, ну-ка, как-нибудь.
const WordList& HyphenParticles() {
  static const WordList list = {"то", "ка", "либо", "нибудь", "таки", "де"};
  return list;
}

// Units and signs written after a number.
const WordList& Units() {
  static const WordList list = {
      "%",   "°",   "км", "м",   "см",   "мм",  "кг",  "г",    "мг",  "т",    "л",    "мл", "ч",
      "мин", "сек", "с",  "руб", "р",    "коп", "млн", "млрд", "тыс", "долл", "$",    "шт", "га",
      "кв",  "гб",  "мб", "кб",  "км/ч", "м/с", "лет", "года", "год", "кал",  "ккал", "вт", "квт"};
  return list;
}

// Words before a number: "№ 5", "§ 3".
bool IsNumberSign(std::string_view core) {
  return core == "\xB9" || core == "\xA7";
}

// "т" before "е", "д", "п", "к", "н": the short forms "т. е." and the like.
bool IsThatIsStart(std::uint64_t small) {
  static const std::uint64_t that = PackedSmall("\xF2");
  return small == that;
}
bool IsThatIsEnd(std::uint64_t small) {
  if ((small & 0xFF) != 1) return false;
  const auto letter = static_cast<char>(small >> 8);
  return std::string_view("\xE5\xE4\xEF\xEA\xED").find(letter) != std::string_view::npos;
}

bool IsPunctuation(char c) {
  return std::string_view(".,!?:;").find(c) != std::string_view::npos || c == kEllipsis;
}

// A word split into what stands around its letters: quotes, brackets and style tags before
// it; punctuation, closing quotes, brackets and tags after it.
struct WordParts {
  std::string_view core;
  char lastMark = '\0';   // the last punctuation mark after the core, '\0' when none
  bool dotAfter = false;  // the core is followed directly by "."
};

bool IsOpener(char c) {
  return IsOpeningQuote(c) || c == '"' || c == '\'' || c == '(' || c == '[';
}

bool IsCloser(char c) {
  return IsClosingQuote(c) || c == ')' || c == ']';
}

WordParts PartsOf(std::string_view word) {
  for (;;) {
    if (const std::size_t tag = MarkupAtStart(word); tag > 0 && tag < word.size()) {
      word.remove_prefix(tag);
    } else if (word.size() > 1 && IsOpener(word.front())) {
      word.remove_prefix(1);
    } else {
      break;
    }
  }
  WordParts parts;
  for (;;) {
    if (const std::size_t tag = MarkupAtEnd(word); tag > 0 && tag < word.size()) {
      word.remove_suffix(tag);
    } else if (word.size() > 1 && IsCloser(word.back())) {
      word.remove_suffix(1);
    } else if (word.size() > 1 && IsPunctuation(word.back())) {
      if (parts.lastMark == '\0') parts.lastMark = word.back();
      parts.dotAfter = word.back() == '.';
      word.remove_suffix(1);
    } else {
      break;
    }
  }
  parts.core = word;
  return parts;
}

// "А." or "А.С.": initials, one capital letter and a full stop each.
bool IsInitials(std::string_view word) {
  if (word.empty() || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    if (!IsCapitalLetter(word[i]) || word[i + 1] != '.') return false;
  }
  return true;
}

// "г." (господин, год) and "г-н", "г-жа" before a name.
bool IsTitleBeforeName(std::uint64_t small) {
  static const std::uint64_t mister = PackedSmall("\xE3-\xED");
  static const std::uint64_t missis = PackedSmall("\xE3-\xE6\xE0");
  return small == mister || small == missis;
}

// "г.": господин before a name, or год after a number, which may end a sentence.
bool IsG(std::uint64_t small, bool dotAfter) {
  static const std::uint64_t g = PackedSmall("\xE3");
  return small == g && dotAfter;
}

}  // namespace

bool IsOpeningQuote(char c) {
  return c == '\xAB' || c == '\x84';
}

bool IsClosingQuote(char c) {
  return c == '\xBB' || c == '\x93' || c == '\x94' || c == '\x92' || c == '"' || c == '\'';
}

bool IsHyphenParticle(std::string_view word) {
  return HyphenParticles().Holds(PackedSmall(word));
}

bool IsDashWord(std::string_view word) {
  return word == "-" || word == "\x96" || word == "\x97";
}

bool EndsSentence(std::string_view word) {
  return EndsSentenceMark(PartsOf(word).lastMark);
}

WordFacts DescribeWord(std::string_view word) {
  const WordParts parts = PartsOf(word);
  const std::string_view core = parts.core;
  const std::uint64_t small = PackedSmall(core);
  const bool marked = parts.lastMark != '\0';
  WordFacts facts;
  const auto set = [&facts](std::uint16_t flag, bool on) {
    if (on) facts.flags |= flag;
  };
  set(WordFacts::kDash, IsDashWord(word));
  set(WordFacts::kPunctuation, marked);
  set(WordFacts::kSentenceEnd, EndsSentenceMark(parts.lastMark));
  set(WordFacts::kKeepsNext, !marked && KeepsNextWord().Holds(small));
  set(WordFacts::kKeepsPrevious, KeepsPreviousWord().Holds(small));
  set(WordFacts::kNumberEnd, !marked && !core.empty() && IsDigit(core.back()));
  set(WordFacts::kNumberStart, !core.empty() && IsDigit(core.front()));
  set(WordFacts::kUnit, Units().Holds(small));
  set(WordFacts::kNumberSign, !marked && IsNumberSign(core));
  set(WordFacts::kCapital, !core.empty() && IsCapitalLetter(core.front()));
  set(WordFacts::kBeforeName, IsInitials(word) || IsTitleBeforeName(small));
  set(WordFacts::kG, IsG(small, parts.dotAfter));
  set(WordFacts::kThatIsStart, parts.dotAfter && IsThatIsStart(small));
  set(WordFacts::kThatIsEnd, parts.dotAfter && IsThatIsEnd(small));
  return facts;
}

BreakTraits BreakBetween(const WordFacts* previous, WordFacts before, WordFacts after) {
  const auto forbid = [] { return BreakTraits{.forbidden = true}; };
  // A dash moves to the line before it, unless it opens a turn of dialogue; a dash that
  // opens one keeps the first word of its turn.
  if (after.Is(WordFacts::kDash) && !before.Is(WordFacts::kSentenceEnd)) return forbid();
  if (before.Is(WordFacts::kDash) &&
      (previous == nullptr || previous->Is(WordFacts::kSentenceEnd))) {
    return forbid();
  }
  if (before.Is(WordFacts::kKeepsNext) || after.Is(WordFacts::kKeepsPrevious)) return forbid();
  if (before.Is(WordFacts::kNumberEnd) &&
      (after.Is(WordFacts::kNumberStart) || after.Is(WordFacts::kUnit))) {
    return forbid();  // 100 000, 5 км
  }
  if (before.Is(WordFacts::kNumberSign) && after.Is(WordFacts::kNumberStart)) return forbid();
  if (after.Is(WordFacts::kCapital)) {
    if (before.Is(WordFacts::kBeforeName)) return forbid();
    // "г. Петров", but "в 1998 г. Потом..." may end its sentence there.
    const bool year = previous != nullptr && previous->Is(WordFacts::kNumberEnd);
    if (before.Is(WordFacts::kG) && !year) return forbid();
  }
  if (before.Is(WordFacts::kThatIsStart) && after.Is(WordFacts::kThatIsEnd)) return forbid();
  return {.afterPunctuation = before.Is(WordFacts::kPunctuation),
          .afterSentence = before.Is(WordFacts::kSentenceEnd)};
}

BreakTraits BreakBetween(std::string_view previous, std::string_view before,
                         std::string_view after) {
  const WordFacts previousFacts = DescribeWord(previous);
  return BreakBetween(previous.empty() ? nullptr : &previousFacts, DescribeWord(before),
                      DescribeWord(after));
}

}  // namespace kestro::typography
