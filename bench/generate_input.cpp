// Writes benchmark inputs to stdout:
//   kestro-bench-gen subtitles MEGABYTES   Windows-1251 subtitles with CR LF line ends
//   kestro-bench-gen line MEGABYTES        one line of words, no line end
//
// The subtitles carry the faults users' files carry, in about the share they come in, so
// the operations spend their time where they spend it on real work. Of the text lines:
//   10 %  a comma or period with no space after it   "Да,конечно"
//    5 %  a double space                             "Да  конечно"
//    5 %  a hyphen standing for a dash               "Он - врач"
//    3 %  a space before ! or ?                      "Что ?"
//   77 %  clean
// and, apart from that, about one line in seven is a dialog line starting with "- ".
// The words are random Cyrillic letters, as frequent as in Russian; the seed is fixed, so
// every run writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ % bound);
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

constexpr char kCapitalOffset = 0x20;  // 'а' (0xE0) - 'А' (0xC0) in Windows-1251

// Lower-case letters by how often they come in Russian text, per 1000 letters: а..я
// (0xE0..0xFF), then ё (0xB8).
constexpr int kLetterWeights[33] = {
    80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 108, 28,  //  а..п
    47, 55, 63, 26, 3,  10, 5, 14, 7,  4,  1,  19, 17, 3,  6,   20,  //  р..я
    2,                                                               //  ё
};

class Letter {
 public:
  Letter() {
    for (int letter = 0; letter < 33; ++letter) {
      const char byte = letter < 32 ? static_cast<char>(0xE0 + letter) : static_cast<char>(0xB8);
      table_.append(static_cast<std::size_t>(kLetterWeights[letter]), byte);
    }
  }
  char Pick(Random& random) const {
    return table_[random.Next(static_cast<std::uint32_t>(table_.size()))];
  }

 private:
  std::string table_;
};

char Capital(char letter) {
  return letter == static_cast<char>(0xB8) ? static_cast<char>(0xA8)  // ё -> Ё
                                           : static_cast<char>(letter - kCapitalOffset);
}

std::string Letters(Random& random) {
  static const Letter kLetter;
  std::string word;
  const std::uint32_t length = 1 + random.Next(9);
  for (std::uint32_t i = 0; i < length; ++i)
    word.push_back(kLetter.Pick(random));
  return word;
}

// A word with, now and then, a capital or a mark after it; used by the one-line input.
std::string Word(Random& random) {
  std::string word = Letters(random);
  if (random.Next(8) == 0) word[0] = Capital(word[0]);
  static constexpr std::string_view kMarks[] = {",", ".", "!", "?", ""};
  if (random.Next(6) == 0) word += kMarks[random.Next(5)];
  return word;
}

enum class Fault { kNone, kNoSpaceAfterMark, kDoubleSpace, kSpacedHyphen, kSpaceBeforeMark };

Fault PickFault(Random& random) {
  const std::uint32_t roll = random.Next(100);
  if (roll < 10) return Fault::kNoSpaceAfterMark;
  if (roll < 15) return Fault::kDoubleSpace;
  if (roll < 20) return Fault::kSpacedHyphen;
  if (roll < 23) return Fault::kSpaceBeforeMark;
  return Fault::kNone;
}

// One subtitle text line of about targetLength bytes: words separated by single spaces,
// sentences starting with a capital and ending with a mark, then at most one fault.
std::string TextLine(Random& random, std::size_t targetLength) {
  std::vector<std::string> words;
  std::size_t length = 0;
  bool sentenceStart = true;
  while (length < targetLength || words.size() < 3) {
    std::string word = Letters(random);
    if (sentenceStart) word[0] = Capital(word[0]);
    sentenceStart = false;
    const std::uint32_t mark = random.Next(12);
    if (mark == 0) {
      word += ',';
    } else if (mark == 1) {
      static constexpr std::string_view kEnds[] = {".", ".", "!", "?", "..."};
      word += kEnds[random.Next(5)];
      sentenceStart = true;
    }
    length += word.size() + 1;
    words.push_back(std::move(word));
  }
  // separators[i] goes between words[i] and words[i + 1].
  std::vector<std::string> separators(words.size() - 1, " ");
  const std::size_t gap = random.Next(static_cast<std::uint32_t>(separators.size()));
  switch (PickFault(random)) {
    case Fault::kNoSpaceAfterMark: {
      std::string& word = words[gap];
      const char last = word.back();
      if (last != ',' && last != '.' && last != '!' && last != '?') {
        word += random.Next(3) == 0 ? '.' : ',';
      }
      separators[gap].clear();
      break;
    }
    case Fault::kDoubleSpace:
      separators[gap] = "  ";
      break;
    case Fault::kSpacedHyphen:
      separators[gap] = " - ";
      break;
    case Fault::kSpaceBeforeMark: {
      // As often at the end of the line as inside it: "Что ?"
      std::string& word = random.Next(2) == 0 ? words.back() : words[gap];
      while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == '!' ||
                               word.back() == '?')) {
        word.pop_back();
      }
      word += random.Next(2) == 0 ? " ?" : " !";
      break;
    }
    case Fault::kNone:
      break;
  }
  std::string line = random.Next(7) == 0 ? "- " : "";
  for (std::size_t i = 0; i < words.size(); ++i) {
    line += words[i];
    if (i < separators.size()) line += separators[i];
  }
  if (line.back() == ',') line.pop_back();
  if (line.back() != '.' && line.back() != '!' && line.back() != '?') line += '.';
  return line;
}

std::string Timestamp(std::uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u,%03u", static_cast<unsigned>(ms / 3600000),
                static_cast<unsigned>(ms / 60000 % 60), static_cast<unsigned>(ms / 1000 % 60),
                static_cast<unsigned>(ms % 1000));
  return text;
}

void WriteSubtitles(std::uint64_t bytes) {
  Random random;
  std::string block;
  std::uint64_t written = 0;
  for (std::uint64_t number = 1; written < bytes; ++number) {
    const std::uint64_t start = number * 2500;
    block = std::to_string(number) + "\r\n" + Timestamp(start) + " --> " + Timestamp(start + 2000) +
            "\r\n";
    const std::uint32_t lines = 1 + random.Next(3);
    for (std::uint32_t i = 0; i < lines; ++i) {
      block += TextLine(random, 20 + random.Next(60)) + "\r\n";
    }
    block += "\r\n";
    std::fwrite(block.data(), 1, block.size(), stdout);
    written += block.size();
  }
}

void WriteOneLine(std::uint64_t bytes) {
  Random random;
  std::string chunk;
  std::uint64_t written = 0;
  while (written < bytes) {
    chunk = Word(random) + " ";
    std::fwrite(chunk.data(), 1, chunk.size(), stdout);
    written += chunk.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s subtitles|line MEGABYTES\n", argv[0]);
    return 2;
  }
  const std::string_view kind = argv[1];
  const std::uint64_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
  if (kind == "subtitles") {
    WriteSubtitles(bytes);
  } else if (kind == "line") {
    WriteOneLine(bytes);
  } else {
    std::fprintf(stderr, "unknown kind: %s\n", argv[1]);
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
