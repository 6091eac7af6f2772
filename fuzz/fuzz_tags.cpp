// TrimInsideTags only ever drops the trimmed byte, never adds one.
#include "fuzz/fuzz_input.hpp"
#include "text/tags.hpp"

using kestro::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  // The flag makes a space come up far more often than one byte value in 256 would.
  const char c = input.Flag() ? ' ' : static_cast<char>(input.Number(0, 255));
  const std::string_view s = input.Rest();
  const std::string trimmed = kestro::TrimInsideTags(s, c);
  // Needed beside the next check, which removes c from both sides and so cannot see an added one.
  Check(trimmed.size() <= s.size(), "no byte is added");
  Check(kestro::fuzz::Without(trimmed, std::string(1, c)) ==
            kestro::fuzz::Without(s, std::string(1, c)),
        "only the trimmed byte goes");
  return 0;
}
