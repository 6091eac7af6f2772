// glibc's iconv as the reference the program's own tables are checked against.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace kestro::test_support {

// `bytes` converted from `from` to `to` by iconv; nullopt-like empty result with ok false
// when iconv refuses a byte.
struct IconvResult {
  bool ok = false;
  std::string bytes;
};

inline IconvResult Iconv(const char* from, const char* to, std::string_view bytes) {
  IconvResult result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;
  std::string in(bytes);
  std::string out(bytes.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1)) return result;
  out.resize(out.size() - outLeft);
  return {true, out};
}

}  // namespace kestro::test_support
