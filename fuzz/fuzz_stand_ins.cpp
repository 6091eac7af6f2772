// Each subtitle operation, and the chain of All in One, on a random UTF-8 file holding
// characters that Windows-1251 lacks: they travel through the operation as stand-in bytes,
// so they must come out all of them, in their order, whatever the operation did around them.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "encoding/utf8.hpp"
#include "fuzz/fuzz_files.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/fuzz_options.hpp"
#include "fuzz/fuzz_runs.hpp"

using namespace kestro;
using kestro::fuzz::Check;

namespace {

// A character Windows-1251 lacks for each stand-in of a text, told apart by their number.
std::string OutsideCharacter(int number) {
  static constexpr int kFirsts[] = {0x0100, 0x0301, 0x4E00, 0x1F600};
  const int codePoint = kFirsts[number % 4] + number / 4 % 64;
  std::string utf8;
  if (codePoint < 0x800) {
    utf8 += static_cast<char>(0xC0 | codePoint >> 6);
  } else if (codePoint < 0x10000) {
    utf8 += static_cast<char>(0xE0 | codePoint >> 12);
    utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | codePoint >> 18);
    utf8 += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
  }
  utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  return utf8;
}

// The characters of `utf8` that Windows-1251 lacks, in their order.
std::vector<std::string> Outside(std::string_view utf8) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    const std::string_view piece = utf8.substr(i, static_cast<std::size_t>(sequence.length));
    if (sequence.length > 1 && !Utf8ToWin1251Exact(piece)) found.emplace_back(piece);
    i += static_cast<std::size_t>(sequence.length);
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int operation = input.Number(0, 4);
  ProcessingOptions options = fuzz::RandomOptions(input);
  const std::string_view win1251 = input.Rest();

  // The text as UTF-8 with a byte order mark, each stand-in byte a character of its own.
  // Nothing after a 0x1A is read, and a NUL is no character of interest.
  std::string text = "\xEF\xBB\xBF";
  int outside = 0;
  for (const char c : win1251.substr(0, win1251.find('\x1A'))) {
    if (c == '\x98') {
      text += OutsideCharacter(outside++);
    } else {
      text += Win1251TextToUtf8(std::string_view(&c, 1));
    }
  }
  const std::string in = fuzz::ScratchFolder() + "/film.txt";
  const std::string out = fuzz::ScratchFolder() + "/film.out";
  std::filesystem::remove(out);
  std::ofstream(in, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  SilentHost host;
  const OperationCall call{in, out, false};
  if (!fuzz::RunNumberedOperation(operation, call, options, host)) {
    const OperationStep steps[] = {TextDelimitersFixStep(FixMode::kFixAround),
                                   SubtitlesCorrectionStep(), TextToOneLineStep(),
                                   TextLineCutStep(options)};
    RunOperationChain(steps, call, options, host);
  }
  if (!std::filesystem::exists(out)) return 0;  // nothing to change
  const std::string result = fuzz::ReadWhole(out);
  Check(result.rfind("\xEF\xBB\xBF", 0) == 0, "the byte order mark is kept");
  Check(Outside(result) == Outside(text),
        "every character outside Windows-1251 comes out in order");
  return 0;
}
