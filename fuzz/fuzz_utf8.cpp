// The UTF-8 decoder stays inside the text; Windows-1251 text without 0x98 comes back from
// UTF-8 byte for byte; UTF-8 to Windows-1251 agrees with the generic converter; the
// converters never grow beyond their bounds.
#include "encoding/cyrillic.hpp"
#include "encoding/utf8.hpp"
#include "fuzz/fuzz_input.hpp"

using kestro::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < s.size();) {
    const kestro::DecodedSequence decoded = kestro::DecodeUtf8Sequence(s, i);
    Check(decoded.length >= 1 && decoded.length <= 4, "a sequence takes 1 to 4 bytes");
    Check(i + static_cast<std::size_t>(decoded.length) <= s.size(), "never past the end");
    i += static_cast<std::size_t>(decoded.length);
  }
  const std::string win1251 = kestro::Utf8TextToWin1251(s);
  Check(win1251.size() <= s.size(), "UTF-8 to Windows-1251 never grows");
  // Its fast way through letters and ASCII gives what the generic converter gives.
  Check(win1251 == kestro::Utf8ToByteText(s, kestro::CodePointToWin1251),
        "the same as the generic converter");
  const std::string utf8 = kestro::Win1251TextToUtf8(s);
  Check(utf8.size() <= 3 * s.size(), "at most three bytes a character");
  Check(kestro::Utf8TextToWin1251(utf8) == kestro::fuzz::Without(s, "\x98"),
        "Windows-1251 round trip");
  // Both pages keep their letters in C0-FF, so this pair is a permutation there.
  Check(kestro::ConvertCyrillicText(kestro::ConvertCyrillicText(s, 19), 12) == s,
        "Windows-1251 to KOI8-R and back");
  for (int code = 1; code <= 20; ++code) {
    Check(kestro::ConvertCyrillicText(s, code).size() == s.size(), "same length");
  }
  return 0;
}
