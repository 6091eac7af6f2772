// The vector twin of every kernel in text/simd/ gives what its plain twin gives, on the
// fuzzer's bytes placed at every start within a 16-byte block.
#include <algorithm>
#include <string>
#include <vector>

#include "encoding/utf8.hpp"
#include "fuzz/fuzz_input.hpp"
#include "text/simd/byte_scan.hpp"
#include "text/simd/letter_counts.hpp"
#include "text/simd/russian_utf8.hpp"

using kestro::fuzz::Check;
namespace simd = kestro::simd;

namespace {

// The program's own reading of UTF-8 and its Windows-1251 page.
void Decode(std::string_view s, std::size_t& from, std::size_t to, char*& write, void*) {
  while (from < to) {
    const kestro::DecodedSequence decoded = kestro::DecodeUtf8Sequence(s, from);
    from += static_cast<std::size_t>(decoded.length);
    const int byte = kestro::CodePointToWin1251(decoded.codePoint);
    if (byte >= 0) *write++ = static_cast<char>(byte);
  }
}

template <typename Kernel>
std::string Convert(Kernel kernel, std::string_view s) {
  std::string out(s.size(), '\0');
  char* write = out.data();
  kernel(s, write, Decode, nullptr);
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

void CompareKernels(std::string_view s, char first, char second, std::size_t from) {
  Check(simd::fast::FindPair(s, first, second) == simd::plain::FindPair(s, first, second),
        "FindPair twins agree");
  Check(simd::fast::CountByte(s, first) == simd::plain::CountByte(s, first),
        "CountByte twins agree");
  Check(simd::fast::FindCrWithoutLf(s, from) == simd::plain::FindCrWithoutLf(s, from),
        "FindCrWithoutLf twins agree");
  Check(simd::fast::CountLetters(s) == simd::plain::CountLetters(s), "CountLetters twins agree");
  Check(
      Convert(simd::fast::RussianUtf8ToWin1251, s) == Convert(simd::plain::RussianUtf8ToWin1251, s),
      "RussianUtf8ToWin1251 twins agree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  const auto first = static_cast<char>(input.Number(0, 255));
  const auto second = static_cast<char>(input.Number(0, 255));
  const auto from = static_cast<std::size_t>(input.Number(0, 40));
  const std::string_view text = input.Rest();
  // Each start in a block of its own that ends where the text ends, so the sanitizer sees
  // any read past it.
  for (std::size_t start = 0; start < 16; ++start) {
    std::vector<char> block(start + text.size());
    std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(start));
    CompareKernels(std::string_view(block.data() + start, text.size()), first, second, from);
  }
  return 0;
}
