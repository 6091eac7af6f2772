// Every way the exclusions of Fix Delimiters can be set, for tests that must hold in each.
#pragma once

#include <string>

#include "operations/processing_options.hpp"

namespace kestro {

struct ExcludeSetting {
  bool useExclude;
  DelimiterExcludeMode mode;

  void ApplyTo(ProcessingOptions& options) const {
    options.cbUseExclude = useExclude;
    options.FixDelimitersMode = mode;
  }
  // For a failure message: "UseExclude=1 mode 2".
  [[nodiscard]] std::string Name() const {
    return "UseExclude=" + std::to_string(useExclude ? 1 : 0) + " mode " +
           std::to_string(static_cast<int>(mode));
  }
};

inline constexpr ExcludeSetting kExcludeSettings[] = {
    {false, DelimiterExcludeMode::kNoExclude},
    {true, DelimiterExcludeMode::kNoExclude},
    {true, DelimiterExcludeMode::kExclude},
    {true, DelimiterExcludeMode::kExcludeSpaceBeforeLast},
};

}  // namespace kestro
