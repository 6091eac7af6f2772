// The table of words written with ё that Text correction restores, and its file.
//
// The words come from two lists of the eyo-kernel dictionary: "safe" words, whose ё form is
// the only reading of the word written with е ("еще" is always "ещё"), and "not safe" ones,
// where the е form is a word too ("все" and "всё", "небо" and "нёбо"). A list line is a word
// or a pattern that stands for several: "Аксён(|а|ам)" is Аксён, Аксёна and Аксёнам. A word
// in lower case serves lower-case and capitalised words alike; one written with a capital
// only capitalised ones (names); one with a leading "_" only lower-case ones ("_киёв": the
// cues of the game, not the city). "#" starts a comment.
//
// The build expands both lists into one sorted table (BuildYoTable), which the program loads
// (YoDictionary::FromTable). A table line is a word in lower case with its ё letters, a tab,
// and two marks: how the word serves a word written in lower case and one written with a
// capital (or in capitals), each '+' (restore), '?' (only suggest) or '.' (not at all).
//   ещё<TAB>++      еще → ещё, Еще → Ещё, ЕЩЕ → ЕЩЁ
//   всё<TAB>??      все, Все: only suggested
//   киёв<TAB>+?     киев → киёв; Киев only suggested
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestro {

// What a table word does to a word of the text written with е where it has ё.
enum class YoUse : char {
  kNone = '.',
  kRestore = '+',  // the ё form is the only reading: the word is rewritten
  kSuggest = '?',  // the е form is a word too: the ё form is only logged
};

// The words a list line stands for, as written (UTF-8, "_" kept); none for an empty or
// comment line. Throws std::invalid_argument for a line that is no word or pattern.
//   ExpandYoPattern("Алён(ой|ою)") == {"Алёной", "Алёною"}
[[nodiscard]] std::vector<std::string> ExpandYoPattern(std::string_view line);

// The table of the safe and not-safe lists (UTF-8 texts, a line each). Where the lists give a
// word in one letter case more than one reading (two different ё forms, or safe and not
// safe at once), it is only suggested; a word named for a letter case (capitalised, or
// "_") outweighs the lower-case word that serves both cases. Throws std::invalid_argument
// naming the list and line of a malformed line.
[[nodiscard]] std::string BuildYoTable(std::string_view safeList, std::string_view notSafeList);

// The loaded table, over Windows-1251 words.
class YoDictionary {
 public:
  // What the table holds for one word: where its ё letters are, and what to do with them.
  struct Reading {
    std::uint64_t yoLetters = 0;  // bit i: letter i is ё
    YoUse use = YoUse::kNone;
  };

  // Loads a table as BuildYoTable writes it. Throws std::invalid_argument naming the first
  // malformed line.
  [[nodiscard]] static YoDictionary FromTable(std::string_view table);

  // The reading of `folded`, a word in lower case with ё folded to е (FoldCase), for a word
  // of the text that starts with a capital (`capitalised`) or not; none when the table has
  // no ё form of it in that case.
  [[nodiscard]] std::optional<Reading> Find(std::string_view folded, bool capitalised) const;

  [[nodiscard]] std::size_t size() const noexcept { return words_.size(); }

  // The longest word the table can hold: one bit of Reading::yoLetters a letter.
  static constexpr std::size_t kMaxWordLength = 64;

 private:
  struct Readings {
    Reading lower;
    Reading capital;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const noexcept {
      return std::hash<std::string_view>{}(word);
    }
  };
  std::unordered_map<std::string, Readings, Hash, std::equal_to<>> words_;
};

}  // namespace kestro
