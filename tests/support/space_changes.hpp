// Telling that a routine only put spaces in or took spaces out of a text, and where: shared
// by the spacing tests and the spacing fuzzer.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestro::test_support {

// Whether `changed` is `s` with spaces (0x20) put in or taken out and nothing else; each
// space put in must be allowed by `mayPutBefore(i)`, `i` the index in `s` it stands before
// (s.size() at the end), and each space taken out by `mayTakeOut(i)`, `i` its index in `s`.
// Bytes are matched first, so a space is taken as put in or taken out only where the two
// texts differ.
template <typename PutBefore, typename TakeOut>
bool OnlySpacesChanged(std::string_view s, std::string_view changed, PutBefore mayPutBefore,
                       TakeOut mayTakeOut) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < s.size() || j < changed.size()) {
    if (i < s.size() && j < changed.size() && s[i] == changed[j]) {
      ++i, ++j;
    } else if (j < changed.size() && changed[j] == ' ') {
      if (!mayPutBefore(i)) return false;
      ++j;
    } else if (i < s.size() && s[i] == ' ') {
      if (!mayTakeOut(i)) return false;
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace kestro::test_support
