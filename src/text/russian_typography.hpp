// The rules of Russian typesetting that the commands follow when asked to: where a line may
// be broken, and the quotes, dashes and punctuation those rules speak of. Texts are in
// Windows-1251.
//
// Where a line may not be broken is what Russian typesetters mark with a non-breaking
// space: after one-letter words and after short prepositions, conjunctions and the
// negations не and ни; before the particles бы, ли, же; inside a number written in groups
// ("100 000"), between a number and its unit or sign ("5 км", "№ 5"); between initials and
// a surname, and after "г." or "г-н" before a name; inside "т. е.", "т. д.", "т. п.". A
// dash stays at the end of the line before it, unless it opens a dialogue turn, which
// stays with the words of the turn.
#pragma once

#include <string_view>

namespace kestro::typography {

inline constexpr char kEnDash = '\x96';
inline constexpr char kEmDash = '\x97';
inline constexpr char kEllipsis = '\x85';
inline constexpr char kHardSpace = '\xA0';

// « „ “
[[nodiscard]] bool IsOpeningQuote(char c);
// » ” ’ and the straight quotes " ', which close more often than they open in subtitles.
[[nodiscard]] bool IsClosingQuote(char c);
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

}  // namespace kestro::typography
