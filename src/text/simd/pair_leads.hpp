// What the vector search for the pairs of a set looks for (see pair_scan.hpp).
#pragma once

#include <array>

namespace kestro::simd {

// The bytes that mark where a pair of a set may start, when few enough mark it: a lead
// (unless one of `notAfterLeads` follows it), a space before one of `afterSpace`, and, with
// `loneCarriageReturns`, a CR without an LF after it. The vector twin looks the set up only
// at those places; without `usable` it searches as the plain twin does.
struct PairLeads {
  std::array<char, 16> leads{};
  std::array<char, 16> afterSpace{};
  std::array<char, 16> notAfterLeads{};
  int leadCount = 0;
  int afterSpaceCount = 0;
  int notAfterLeadsCount = 0;
  bool loneCarriageReturns = false;
  bool usable = false;
};

}  // namespace kestro::simd
