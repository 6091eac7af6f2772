// The vector twin of every kernel in text/simd/ gives what its plain twin gives, on the
// fuzzer's bytes placed at every start within a 16-byte block.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "text/simd/byte_scan.hpp"
#include "text/simd/letter_counts.hpp"
#include "text/simd/russian_utf8.hpp"

using kestro::fuzz::Check;
namespace simd = kestro::simd;

namespace {

void CompareKernels(std::string_view s, char first, char second, std::size_t from) {
  Check(simd::fast::FindPair(s, first, second) == simd::plain::FindPair(s, first, second),
        "FindPair twins agree");
  Check(simd::fast::CountByte(s, first) == simd::plain::CountByte(s, first),
        "CountByte twins agree");
  Check(simd::fast::FindCrWithoutLf(s, from) == simd::plain::FindCrWithoutLf(s, from),
        "FindCrWithoutLf twins agree");
  Check(simd::fast::CountLetters(s) == simd::plain::CountLetters(s), "CountLetters twins agree");
  for (std::size_t at = 0; at + simd::kRussianStretchRead <= s.size(); ++at) {
    std::array<char, simd::kRussianStretchWrite> fastOut{};
    std::array<char, simd::kRussianStretchWrite> plainOut{};
    char* fastWrite = fastOut.data();
    char* plainWrite = plainOut.data();
    const std::size_t fastTaken = simd::fast::RussianStretchToWin1251(s.data() + at, fastWrite);
    const std::size_t plainTaken = simd::plain::RussianStretchToWin1251(s.data() + at, plainWrite);
    const auto fastCount = static_cast<std::size_t>(fastWrite - fastOut.data());
    Check(fastTaken == plainTaken &&
              fastCount == static_cast<std::size_t>(plainWrite - plainOut.data()) &&
              std::memcmp(fastOut.data(), plainOut.data(), fastCount) == 0,
          "RussianStretchToWin1251 twins agree");
  }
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
