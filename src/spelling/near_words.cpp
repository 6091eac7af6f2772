#include "spelling/near_words.hpp"

#include <algorithm>

#include "text/strings.hpp"

namespace kestro {
namespace {

enum class LetterCase { kLower, kCapitalised, kCapitals };

LetterCase CaseOf(std::string_view word) {
  if (word.empty() || !IsCapitalLetter(word.front())) return LetterCase::kLower;
  const bool capitals = std::all_of(word.begin(), word.end(), [](char c) {
    return IsCapitalLetter(c) || !(IsLatinSmall(c) || IsCyrillicSmall(c));
  });
  return capitals && word.size() > 1 ? LetterCase::kCapitals : LetterCase::kCapitalised;
}

void ApplyCase(std::string& word, LetterCase letterCase) {
  if (letterCase == LetterCase::kCapitals) {
    for (char& c : word)
      c = UpperChar1251(c);
  } else if (letterCase == LetterCase::kCapitalised && !word.empty()) {
    word.front() = UpperChar1251(word.front());
  }
}

std::string Alphabet(std::string_view word) {
  std::string letters;
  if (std::any_of(word.begin(), word.end(),
                  [](char c) { return IsCyrillicSmall(c) || IsCyrillicCapital(c); })) {
    for (int b = 0xE0; b <= 0xFF; ++b)
      letters += static_cast<char>(b);
    letters += '\xB8';  // ё
  } else {
    for (char c = 'a'; c <= 'z'; ++c)
      letters += c;
  }
  return letters;
}

bool IsVowel(char c) {
  static constexpr std::string_view kVowels = "aeiouy\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF";
  return kVowels.find(c) != std::string_view::npos;  // a e i o u y а е ё и о у ы э ю я
}

// A consonant for its voiced or voiceless pair, which sound alike: з/с, д/т, б/п, в/ф, г/к,
// ж/ш ("сдесь" for "здесь").
bool SoundsAlike(char a, char b) {
  static constexpr std::string_view kPairs = "\xE7\xF1\xE4\xF2\xE1\xEF\xE2\xF4\xE3\xEA\xE6\xF8";
  for (std::size_t i = 0; i + 1 < kPairs.size(); i += 2) {
    if ((a == kPairs[i] && b == kPairs[i + 1]) || (a == kPairs[i + 1] && b == kPairs[i]))
      return true;
  }
  return false;
}

// How likely an edit is a writer's slip, the likeliest first: two letters swapped, one vowel
// for another, or a consonant for its pair; a letter doubled or undoubled, or a vowel left
// out or put in; another consonant replaced, left out or put in; last, anything else done
// to the first letter, which writers rarely get wrong.
enum Rank { kSwapOrSound, kLetterCount, kEdited, kFirstLetter };

// Words longer than this get no suggestions: each costs some 70 lookups a letter, and a run
// of letters that long is seldom one slip away from a word.
constexpr std::size_t kLongestSuggested = 30;

}  // namespace

std::vector<std::string> NearWords(std::string_view word, const KnownWord& knows,
                                   std::size_t count) {
  if (count == 0 || word.empty() || word.size() > kLongestSuggested) return {};
  const LetterCase letterCase = CaseOf(word);
  std::string lower(word);
  for (char& c : lower)
    c = LowerChar1251(c);
  const std::string letters = Alphabet(lower);
  struct Found {
    std::string word;
    int rank;
  };
  std::vector<Found> found;
  const auto consider = [&](std::string candidate, int rank) {
    ApplyCase(candidate, letterCase);
    if (candidate == word) return;
    for (Found& known : found) {
      if (known.word == candidate) {
        known.rank = std::min(known.rank, rank);
        return;
      }
    }
    if (knows(candidate)) found.push_back({std::move(candidate), rank});
  };
  const std::size_t n = lower.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (const char letter : letters) {
      if (letter == lower[i]) continue;
      std::string candidate = lower;
      candidate[i] = letter;
      const bool alike = (IsVowel(letter) && IsVowel(lower[i])) || SoundsAlike(letter, lower[i]);
      const int rank = alike ? kSwapOrSound : i == 0 ? kFirstLetter : kEdited;
      consider(std::move(candidate), rank);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (lower[i] == lower[i + 1]) continue;
    std::string candidate = lower;
    std::swap(candidate[i], candidate[i + 1]);
    consider(std::move(candidate), kSwapOrSound);
  }
  for (std::size_t i = 0; i < n && n > 1; ++i) {
    std::string candidate = lower;
    candidate.erase(i, 1);
    const bool doubled =
        (i > 0 && lower[i - 1] == lower[i]) || (i + 1 < n && lower[i + 1] == lower[i]);
    consider(std::move(candidate), doubled             ? kLetterCount
                                   : i == 0            ? kFirstLetter
                                   : IsVowel(lower[i]) ? kLetterCount
                                                       : kEdited);
  }
  for (std::size_t i = 0; i <= n; ++i) {
    for (const char letter : letters) {
      std::string candidate = lower;
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), letter);
      const bool doubles = (i > 0 && lower[i - 1] == letter) || (i < n && lower[i] == letter);
      consider(std::move(candidate), doubles           ? kLetterCount
                                     : i == 0          ? kFirstLetter
                                     : IsVowel(letter) ? kLetterCount
                                                       : kEdited);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.rank < b.rank; });
  std::vector<std::string> near;
  for (std::size_t i = 0; i < found.size() && i < count; ++i)
    near.push_back(std::move(found[i].word));
  return near;
}

}  // namespace kestro
