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

}  // namespace

std::vector<std::string> NearWords(std::string_view word, const KnownWord& knows,
                                   std::size_t count) {
  std::vector<std::string> found;
  if (count == 0 || word.empty()) return found;
  const LetterCase letterCase = CaseOf(word);
  std::string lower(word);
  for (char& c : lower)
    c = LowerChar1251(c);
  const std::string letters = Alphabet(lower);
  std::string candidate;
  // True when enough are found.
  const auto tryCandidate = [&]() {
    ApplyCase(candidate, letterCase);
    if (candidate != word && std::find(found.begin(), found.end(), candidate) == found.end() &&
        knows(candidate)) {
      found.push_back(candidate);
    }
    return found.size() >= count;
  };
  const std::size_t n = lower.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (const char letter : letters) {
      if (letter == lower[i]) continue;
      candidate = lower;
      candidate[i] = letter;
      if (tryCandidate()) return found;
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (lower[i] == lower[i + 1]) continue;
    candidate = lower;
    std::swap(candidate[i], candidate[i + 1]);
    if (tryCandidate()) return found;
  }
  for (std::size_t i = 0; i < n && n > 1; ++i) {
    candidate = lower;
    candidate.erase(i, 1);
    if (tryCandidate()) return found;
  }
  for (std::size_t i = 0; i <= n; ++i) {
    for (const char letter : letters) {
      candidate = lower;
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), letter);
      if (tryCandidate()) return found;
    }
  }
  return found;
}

}  // namespace kestro
