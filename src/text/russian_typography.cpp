#include "text/russian_typography.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro::typography {
namespace {

// A word of the lists below in Windows-1251, held without the heap so that the lists are
// built by the compiler (a longer word than it holds does not compile).
struct ListedWord {
  std::array<char, 16> bytes{};
  std::size_t size = 0;

  constexpr void Add(char c) { bytes[size++] = c; }
  [[nodiscard]] constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// The Windows-1251 bytes of a UTF-8 word made of Russian letters and ASCII. The word lists
// below are written readably and converted when the program is compiled.
constexpr ListedWord Cp1251OfRussian(std::string_view utf8) {
  ListedWord out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80 || i + 1 == utf8.size()) {
      out.Add(static_cast<char>(lead));
      continue;
    }
    const auto code = static_cast<unsigned>(((lead & 0x1F) << 6) |
                                            (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    if (code == 0x401) {
      out.Add('\xA8');  // Ё
    } else if (code == 0x451) {
      out.Add('\xB8');  // ё
    } else if (code == 0xB0) {
      out.Add('\xB0');  // °
    } else {
      out.Add(static_cast<char>(code - 0x410 + 0xC0));  // А..я
    }
  }
  return out;
}

// LowerChar1251 of every byte, looked up: words are lowered byte by byte.
constexpr std::array<unsigned char, 256> kLower = [] {
  std::array<unsigned char, 256> lower{};
  for (int b = 0; b < 256; ++b)
    lower[b] = static_cast<unsigned char>(LowerChar1251(static_cast<char>(b)));
  return lower;
}();

constexpr unsigned char Lower(char c) {
  return kLower[static_cast<unsigned char>(c)];
}

// A short word in small letters packed into a number: its bytes, then its length. Words of
// more than seven bytes are in no list and pack to 0.
constexpr std::uint64_t PackedSmall(std::string_view word) {
  if (word.empty() || word.size() > 7) return 0;
  // Seven steps for every word, the last ones keeping what is packed: the end of a loop over
  // the bytes would be guessed wrong at most words.
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    const std::uint64_t next = (packed << 8) | Lower(word[std::min(i, word.size() - 1)]);
    packed = i < word.size() ? next : packed;
  }
  return (packed << 8) | word.size();
}

// The word lists below, each word marked with the lists that hold it and looked up by its
// packed form in one open-addressed table: one probe for most words.
enum : std::uint8_t {
  kKeepsNextList = 1 << 0,
  kKeepsPreviousList = 1 << 1,
  kHyphenParticleList = 1 << 2,
  kUnitList = 1 << 3,
  kTitleList = 1 << 4,
};

class WordTable {
 public:
  constexpr void Add(std::initializer_list<std::string_view> utf8, std::uint8_t list) {
    for (const std::string_view word : utf8) {
      const std::uint64_t packed = PackedSmall(Cp1251OfRussian(word).view());
      std::size_t slot = Slot(packed);
      while (keys_[slot] != 0 && keys_[slot] != packed)
        slot = (slot + 1) % kSlots;
      keys_[slot] = packed;
      lists_[slot] |= list;
      const std::size_t size = packed & 0xFF;
      std::uint8_t& starts = starts_[static_cast<unsigned char>(packed >> (8 * size))];
      starts = static_cast<std::uint8_t>(starts | 1U << (size - 1));
      std::uint8_t& ends = ends_[static_cast<unsigned char>(packed >> 8)];
      ends = static_cast<std::uint8_t>(ends | 1U << (size - 1));
    }
  }
  // The lists that hold `word`, in any letter case. Most words are answered by their first
  // and last letters and length alone, which no listed word shares.
  [[nodiscard]] constexpr std::uint8_t ListsOf(std::string_view word) const {
    if (word.empty() || word.size() > kLongest) return 0;
    if ((starts_[Lower(word.front())] & ends_[Lower(word.back())] & (1U << (word.size() - 1))) ==
        0) {
      return 0;
    }
    const std::uint64_t packed = PackedSmall(word);
    for (std::size_t slot = Slot(packed);; slot = (slot + 1) % kSlots) {
      if (keys_[slot] == packed) return lists_[slot];
      if (keys_[slot] == 0) return 0;
    }
  }

 private:
  static constexpr std::size_t kSlots = 256;  // over twice the words, so probes stay short
  static constexpr std::size_t Slot(std::uint64_t packed) {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> 56);
  }
  std::array<std::uint64_t, kSlots> keys_{};
  std::array<std::uint8_t, kSlots> lists_{};
  static constexpr std::size_t kLongest = 7;  // the most PackedSmall packs
  std::array<std::uint8_t, 256> starts_{};    // bit n - 1: a word of n bytes starts so
  std::array<std::uint8_t, 256> ends_{};      // and ends so
};

constexpr WordTable MakeWords() {
  WordTable t;
  // Words a line does not end with: one-letter words, short prepositions and
  // conjunctions, and the negations.
  t.Add({"в",   "и",   "с",     "к",      "а",    "о",    "у",      "я",   "на",  "не",
         "ни",  "по",  "за",    "из",     "от",   "до",   "но",     "да",  "во",  "со",
         "ко",  "об",  "обо",   "изо",    "ото",  "без",  "для",    "при", "про", "над",
         "под", "или", "из-за", "из-под", "безо", "подо", "передо", "ль",  "аж",  "уж"},
        kKeepsNextList);
  // Particles that do not start a line: they stay with the word before.
  t.Add({"бы", "б", "ли", "ль", "же", "ж"}, kKeepsPreviousList);
  // Particles joined by a hyphen to the word before: кто-то, ну-ка, как-нибудь.
  t.Add({"то", "ка", "либо", "нибудь", "таки", "де"}, kHyphenParticleList);
  // Units and signs written after a number.
  t.Add(
      {"%",   "°",   "км", "м",   "см",   "мм",  "кг",  "г",    "мг",  "т",    "л",    "мл", "ч",
       "мин", "сек", "с",  "руб", "р",    "коп", "млн", "млрд", "тыс", "долл", "$",    "шт", "га",
       "кв",  "гб",  "мб", "кб",  "км/ч", "м/с", "лет", "года", "год", "кал",  "ккал", "вт", "квт"},
      kUnitList);
  // "г-н", "г-жа" before a name.
  t.Add({"г-н", "г-жа"}, kTitleList);
  return t;
}

// Built by the compiler: a look-up waits on no guard of a first use.
constexpr WordTable kWords = MakeWords();

// Words before a number: "№ 5", "§ 3".
bool IsNumberSign(std::string_view core) {
  return core == "\xB9" || core == "\xA7";
}

// "т" before "е", "д", "п", "к", "н": the short forms "т. е." and the like.
bool IsThatIsStart(std::uint64_t small) {
  constexpr std::uint64_t that = PackedSmall("\xF2");
  return small == that;
}
bool IsThatIsEnd(std::uint64_t small) {
  if ((small & 0xFF) != 1) return false;
  const auto letter = static_cast<char>(small >> 8);
  return std::string_view("\xE5\xE4\xEF\xEA\xED").find(letter) != std::string_view::npos;
}

constexpr bool IsPunctuation(char c) {
  return std::string_view(".,!?:;").find(c) != std::string_view::npos || c == kEllipsis;
}

constexpr bool IsOpener(char c) {
  return IsOpeningQuote(c) || c == '"' || c == '\'' || c == '(' || c == '[';
}

constexpr bool IsCloser(char c) {
  return IsClosingQuote(c) || c == ')' || c == ']';
}

// What a byte may be around the letters of a word, told by one look-up per byte.
enum : std::uint8_t {
  kOpenerByte = 1 << 0,
  kCloserByte = 1 << 1,
  kPunctuationByte = 1 << 2,
  kSmallLetterByte = 1 << 3,
  kCapitalByte = 1 << 4,
  kMarkupStartByte = 1 << 5,  // < {
  kMarkupEndByte = 1 << 6,    // > }
};

constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    kinds[b] = static_cast<std::uint8_t>(
        (IsOpener(c) ? kOpenerByte : 0) | (IsCloser(c) ? kCloserByte : 0) |
        (IsPunctuation(c) ? kPunctuationByte : 0) |
        (IsCyrillicSmall(c) || IsLatinSmall(c) ? kSmallLetterByte : 0) |
        (IsCapitalLetter(c) ? kCapitalByte : 0) | (c == '<' || c == '{' ? kMarkupStartByte : 0) |
        (c == '>' || c == '}' ? kMarkupEndByte : 0));
  }
  return kinds;
}();

std::uint8_t KindOf(char c) {
  return kByteKinds[static_cast<unsigned char>(c)];
}

// A word split into what stands around its letters: quotes, brackets and style tags before
// it; punctuation, closing quotes, brackets and tags after it.
struct WordParts {
  std::string_view core;
  char lastMark = '\0';   // the last punctuation mark after the core, '\0' when none
  bool dotAfter = false;  // the core is followed directly by "."
};

WordParts PartsOf(std::string_view word) {
  while (word.size() > 1) {
    const std::uint8_t kind = KindOf(word.front());
    if (const std::size_t tag = (kind & kMarkupStartByte) != 0 ? MarkupAtStart(word) : 0;
        tag > 0 && tag < word.size()) {
      word.remove_prefix(tag);
    } else if ((kind & kOpenerByte) != 0) {
      word.remove_prefix(1);
    } else {
      break;
    }
  }
  WordParts parts;
  while (word.size() > 1) {
    const std::uint8_t kind = KindOf(word.back());
    if (const std::size_t tag = (kind & kMarkupEndByte) != 0 ? MarkupAtEnd(word) : 0;
        tag > 0 && tag < word.size()) {
      word.remove_suffix(tag);
    } else if ((kind & kCloserByte) != 0) {
      word.remove_suffix(1);
    } else if ((kind & kPunctuationByte) != 0) {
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

// "г.": господин before a name, or год after a number, which may end a sentence.
bool IsG(std::uint64_t small, bool dotAfter) {
  constexpr std::uint64_t g = PackedSmall("\xE3");
  return small == g && dotAfter;
}

}  // namespace

bool IsHyphenParticle(std::string_view word) {
  return (kWords.ListsOf(word) & kHyphenParticleList) != 0;
}

bool IsDashWord(std::string_view word) {
  return word == "-" || word == "\x96" || word == "\x97";
}

bool EndsSentence(std::string_view word) {
  return EndsSentenceMark(PartsOf(word).lastMark);
}

WordFacts DescribeWord(std::string_view word) {
  WordFacts facts;
  if (word.empty()) return facts;
  const auto set = [&facts](std::uint16_t flag, bool on) {
    facts.flags |= static_cast<std::uint16_t>(on ? flag : 0);
  };
  const WordParts parts = PartsOf(word);
  const std::string_view core = parts.core;
  const std::uint8_t lists = kWords.ListsOf(core);
  const std::uint64_t small = parts.dotAfter ? PackedSmall(core) : 0;  // for "г." and "т. е."
  const bool marked = parts.lastMark != '\0';
  set(WordFacts::kDash, IsDashWord(word));
  set(WordFacts::kPunctuation, marked);
  set(WordFacts::kSentenceEnd, EndsSentenceMark(parts.lastMark));
  set(WordFacts::kKeepsNext, !marked && (lists & kKeepsNextList) != 0);
  set(WordFacts::kKeepsPrevious, (lists & kKeepsPreviousList) != 0);
  set(WordFacts::kNumberEnd, !marked && !core.empty() && IsDigit(core.back()));
  set(WordFacts::kNumberStart, !core.empty() && IsDigit(core.front()));
  set(WordFacts::kUnit, (lists & kUnitList) != 0);
  set(WordFacts::kNumberSign, !marked && IsNumberSign(core));
  set(WordFacts::kCapital, !core.empty() && IsCapitalLetter(core.front()));
  set(WordFacts::kBeforeName, IsInitials(word) || (lists & kTitleList) != 0);
  set(WordFacts::kG, IsG(small, parts.dotAfter));
  set(WordFacts::kThatIsStart, parts.dotAfter && IsThatIsStart(small));
  set(WordFacts::kThatIsEnd, parts.dotAfter && IsThatIsEnd(small));
  return facts;
}

BreakTraits BreakBetween(std::string_view previous, std::string_view before,
                         std::string_view after) {
  const WordFacts previousFacts = DescribeWord(previous);
  return BreakBetween(previous.empty() ? nullptr : &previousFacts, DescribeWord(before),
                      DescribeWord(after));
}

}  // namespace kestro::typography
