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

char UpperChar1251(char c) {
  if (IsLatinSmall(c) || (IsCyrillicSmall(c) && c != '\xB8')) return static_cast<char>(c - 0x20);
  return c == '\xB8' ? '\xA8' : c;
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

// How likely an edit is a writer's slip, the likeliest first: two letters swapped, or one
// vowel for another; a letter doubled or undoubled; a consonant replaced; another letter
// left out or put in; last, anything done to the first letter, which writers rarely get
// wrong.
enum Rank { kSwapOrVowel, kDoubling, kReplaced, kOther, kFirstLetter };

}  // namespace

std::vector<std::string> NearWords(std::string_view word, const KnownWord& knows,
                                   std::size_t count) {
  if (count == 0 || word.empty()) return {};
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
      const int rank = IsVowel(letter) && IsVowel(lower[i]) ? kSwapOrVowel
                       : i == 0                             ? kFirstLetter
                                                            : kReplaced;
      consider(std::move(candidate), rank);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (lower[i] == lower[i + 1]) continue;
    std::string candidate = lower;
    std::swap(candidate[i], candidate[i + 1]);
    consider(std::move(candidate), kSwapOrVowel);
  }
  for (std::size_t i = 0; i < n && n > 1; ++i) {
    std::string candidate = lower;
    candidate.erase(i, 1);
    const bool doubled =
        (i > 0 && lower[i - 1] == lower[i]) || (i + 1 < n && lower[i + 1] == lower[i]);
    consider(std::move(candidate), doubled ? kDoubling : i == 0 ? kFirstLetter : kOther);
  }
  for (std::size_t i = 0; i <= n; ++i) {
    for (const char letter : letters) {
      std::string candidate = lower;
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), letter);
      const bool doubles = (i > 0 && lower[i - 1] == letter) || (i < n && lower[i] == letter);
      consider(std::move(candidate), doubles ? kDoubling : i == 0 ? kFirstLetter : kOther);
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
