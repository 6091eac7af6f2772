/*
 * Hands each search to the scan of the same name in simd::fast, so callers need not include the
 * SIMD header.
 */
#include "text/byte_search.hpp"

#include "text/simd/byte_scan.hpp"

namespace kestro {

std::size_t FindPair(std::string_view s, char first, char second) {
  return simd::fast::FindPair(s, first, second);
}

std::size_t CountByte(std::string_view s, char c) {
  return simd::fast::CountByte(s, c);
}

std::size_t FindCrWithoutLf(std::string_view s, std::size_t from) {
  return simd::fast::FindCrWithoutLf(s, from);
}

}  // namespace kestro
