// Windows-1251 texts written readably in UTF-8 test sources.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.hpp"

namespace kestro::test_support {

// The Windows-1251 bytes of a UTF-8 literal: Cp1251("Шуба") == "\xD8\xF3\xE1\xE0".
inline std::string Cp1251(std::string_view utf8) {
  const auto converted = Utf8ToWin1251Exact(utf8);
  if (!converted) ADD_FAILURE() << "not convertible to Windows-1251: " << utf8;
  return converted.value_or(std::string());
}

inline std::vector<std::string> Cp1251(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> result;
  for (const std::string_view text : utf8)
    result.push_back(Cp1251(text));
  return result;
}

}  // namespace kestro::test_support
