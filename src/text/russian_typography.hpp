// The rules of Russian typesetting that the commands follow when asked to: where a line may
// be broken, and the quotes, dashes and punctuation those rules speak of. Texts are in
// Windows-1251.
//
// Where a line may not be broken is what Russian typesetters mark with a non-breaking
// space: after one-letter words and after short prepositions, conjunctions and the
// negations не and ни; before the particles бы, ли, же; inside a number written in groups
// ("100 000"), between a number and its unit or sign ("5 км", "№ 5"); between initials and
// a surname, and after "г." (not a year's) or "г-н" before a name; inside "т. е.",
// "т. д.", "т. п.". A dash stays at the end of the line before it, unless it opens a
// dialogue turn, which stays with the words of the turn. The word lists are in the source
// file beside this one.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestro::typography {

inline constexpr char kEnDash = '\x96';
inline constexpr char kEmDash = '\x97';
inline constexpr char kEllipsis = '\x85';
inline constexpr char kHardSpace = '\xA0';

// . ! ? or …, the marks that end a sentence.
[[nodiscard]] constexpr bool EndsSentenceMark(char c) {
  return c == '.' || c == '!' || c == '?' || c == kEllipsis;
}

// « „ (Russian quotes open with these: «ёлочки» and „лапки“)
[[nodiscard]] constexpr bool IsOpeningQuote(char c) {
  return c == '\xAB' || c == '\x84';
}
// » “ ” ’ and the straight quotes " ', which close where no letter follows them.
[[nodiscard]] constexpr bool IsClosingQuote(char c) {
  return c == '\xBB' || c == '\x93' || c == '\x94' || c == '\x92' || c == '"' || c == '\'';
}
// "то", "ка", "либо", "нибудь", "таки", "де" (any case): joined by a hyphen to the word
// before, never a name's second part.
[[nodiscard]] bool IsHyphenParticle(std::string_view word);
// A word that is a dash alone: "-", "–" or "—".
[[nodiscard]] bool IsDashWord(std::string_view word);

// Whether a word (no spaces in it) ends a sentence: it ends with ". ! ? …" before any
// closing quotes, brackets or style tags ("конец.»", "да?!", "ну…</i>").
[[nodiscard]] bool EndsSentence(std::string_view word);

// A line break between the neighbouring words `before` and `after` (no spaces in either);
// `previous` is the word before `before`, empty at the start of the text.
struct BreakTraits {
  bool forbidden = false;         // the rules above keep the two words on one line
  bool afterPunctuation = false;  // allowed, and `before` ends with . , ! ? : ; or …
  bool afterSentence = false;     // allowed, and `before` ends with . ! ? or …
};
[[nodiscard]] BreakTraits BreakBetween(std::string_view previous, std::string_view before,
                                       std::string_view after);

// What the rules need to know of one word, found once for every break beside it.
struct WordFacts {
  enum : std::uint16_t {
    kDash = 1 << 0,           // a dash alone
    kPunctuation = 1 << 1,    // ends with . , ! ? : ; or …
    kSentenceEnd = 1 << 2,    // ends with . ! ? or …
    kKeepsNext = 1 << 3,      // a short word a line does not end with
    kKeepsPrevious = 1 << 4,  // a particle a line does not start with
    kNumberEnd = 1 << 5,      // ends with a digit, no mark after it
    kNumberStart = 1 << 6,
    kUnit = 1 << 7,          // a unit or sign written after a number
    kNumberSign = 1 << 8,    // № or §
    kCapital = 1 << 9,       // starts with a capital letter
    kBeforeName = 1 << 10,   // initials, "г-н", "г-жа"
    kThatIsStart = 1 << 11,  // "т."
    kThatIsEnd = 1 << 12,    // "е.", "д.", "п.", "к.", "н."
    kG = 1 << 13,            // "г.": before a name, or after a year
  };
  std::uint16_t flags = 0;
  [[nodiscard]] bool Is(std::uint16_t flag) const { return (flags & flag) != 0; }
};
[[nodiscard]] WordFacts DescribeWord(std::string_view word);
// The same break told from the words' facts; `previous` is null at the start of the text.
// Inline: the cuts ask it at every gap they weigh.
[[nodiscard]] inline BreakTraits BreakBetween(const WordFacts* previous, WordFacts before,
                                              WordFacts after) {
  // 1 or 0, so that the rules join as numbers.
  const auto has = [](WordFacts facts, std::uint16_t flag) -> unsigned {
    return facts.Is(flag) ? 1 : 0;
  };
  const bool afterSentence = previous == nullptr || has(*previous, WordFacts::kSentenceEnd) != 0;
  // "г. Петров", but "в 1998 г. Потом..." may end its sentence there.
  const bool year = previous != nullptr && has(*previous, WordFacts::kNumberEnd) != 0;
  // Each rule on its own, joined without a branch for each: every break asks them all.
  const unsigned forbidden =
      // A dash moves to the line before it, unless it opens a turn of dialogue; a dash that
      // opens one keeps the first word of its turn.
      (has(after, WordFacts::kDash) & !has(before, WordFacts::kSentenceEnd)) |
      (has(before, WordFacts::kDash) & afterSentence) | has(before, WordFacts::kKeepsNext) |
      has(after, WordFacts::kKeepsPrevious) |
      (has(before, WordFacts::kNumberEnd) &
       (has(after, WordFacts::kNumberStart) | has(after, WordFacts::kUnit))) |  // 100 000, 5 км
      (has(before, WordFacts::kNumberSign) & has(after, WordFacts::kNumberStart)) |
      (has(after, WordFacts::kCapital) &
       (has(before, WordFacts::kBeforeName) | (has(before, WordFacts::kG) & !year))) |
      (has(before, WordFacts::kThatIsStart) & has(after, WordFacts::kThatIsEnd));
  if (forbidden != 0) return {.forbidden = true};
  return {.afterPunctuation = before.Is(WordFacts::kPunctuation),
          .afterSentence = before.Is(WordFacts::kSentenceEnd)};
}
// Whether that break depends on `previous` at all (a dash that may open a turn, "г." that
// may follow a year): when not, it may be told without it.
[[nodiscard]] inline bool NeedsPrevious(WordFacts before) {
  return before.Is(WordFacts::kDash) || before.Is(WordFacts::kG);
}

}  // namespace kestro::typography
