// Writes benchmark inputs to stdout:
//   kestro-bench-gen subtitles MEGABYTES   Windows-1251 subtitles with CR LF line ends
//   kestro-bench-gen line MEGABYTES        one line of words, no line end
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A small deterministic generator, so every run measures the same bytes.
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

std::string Word(Random& random) {
  std::string word;
  const std::uint32_t length = 1 + random.Next(9);
  for (std::uint32_t i = 0; i < length; ++i) {
    word.push_back(static_cast<char>(0xE0 + random.Next(32)));  // а..я
  }
  if (random.Next(8) == 0) word[0] = static_cast<char>(word[0] - 0x20);  // a capital
  static constexpr std::string_view kMarks[] = {",", ".", "!", "?", ""};
  if (random.Next(6) == 0) word += kMarks[random.Next(5)];
  return word;
}

std::string TextLine(Random& random, std::size_t targetLength) {
  std::string line;
  if (random.Next(10) == 0) line = "- ";
  while (line.size() < targetLength) {
    if (!line.empty() && line.back() != ' ') line.push_back(' ');
    line += Word(random);
  }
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
