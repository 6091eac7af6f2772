// Every cut ends and keeps every word of the line, in order, whatever the options; the
// typeset cut puts several words on a line only within the width.
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "text/line_breaking.hpp"
#include "text/typeset_breaking.hpp"

using kestro::fuzz::Check;

namespace {

// Only the space byte separates words, so a tab or a line end stays part of its word. Runs of
// spaces give no empty words: "a  b " yields "a" and "b".
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    // After the last space find returns npos; the clamp to the size takes the final word and lets
    // start pass the end, which stops the loop.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Line boundaries vanish here, but a word split across two lines comes out as two words and no
// longer matches the uncut line's list.
std::vector<std::string> Words(const kestro::LineList& lines) {
  std::vector<std::string> words;
  for (const std::string_view line : lines) {
    for (std::string& word : Words(line))
      words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  kestro::EqualCutOptions options;
  // Each read takes one byte, or gives its low bound once the data runs out, so reordering these
  // reads changes what a saved input means.
  options.lineLength = input.Number(-2, 120);
  options.lineCount = input.Number(0, 8);
  options.deltaSym = input.Number(-1, 11);
  options.disbalanceLimit = input.Number(-5, 20);
  options.fromEnd = input.Flag();
  options.analyseWide = input.Flag();
  options.reCut = input.Flag();
  const auto breakMode = static_cast<kestro::LineBreakMode>(input.Number(-1, 2));
  const std::string wide(input.Piece(4));
  options.wideLetters = wide;
  const std::string_view line = input.Rest();
  const std::vector<std::string> words = Words(line);

  kestro::LineList plain;
  kestro::CutLine(options.lineLength, breakMode, options.fromEnd, line, plain);
  Check(line.empty() || line == " " || Words(plain) == words, "CutLine keeps every word");
  kestro::LineList equal;
  kestro::CutLineEqual(options, line, equal);
  Check(Words(equal) == words, "CutLineEqual keeps every word");

  // Of the mode numbers -1 to 2, only 0 turns threeLineCorrection off.
  kestro::TypesetCutter typeset({.width = options.lineLength,
                                 .balanced = options.reCut,
                                 .fromEnd = options.fromEnd,
                                 .threeLineCorrection = breakMode != kestro::LineBreakMode{},
                                 .analyseWide = options.analyseWide,
                                 .wideLetters = wide});
  kestro::LineList typesetLines;
  typeset.Cut(line, typesetLines);
  Check(Words(typesetLines) == words, "the typeset cut keeps every word");
  // This compares the lines themselves, not just their words, so a different break point fails
  // too.
  kestro::LineList general;
  typeset.CutWithoutShortcut(line, general);
  Check(typesetLines == general, "the typeset cut's shortcuts choose as its general cut does");
  // A lone word may exceed the width. Widths -2 to 0 count as 1; cast unclamped, a negative one
  // would become huge and let every line pass.
  for (const std::string_view piece : typesetLines) {
    // The spaces at the ends of the line stay with its first and last line.
    Check(Words(piece).size() <= 1 ||
              piece.size() <= static_cast<std::size_t>(std::max(options.lineLength, 1)),
          "a typeset line of several words fits the width");
  }
  return 0;
}
