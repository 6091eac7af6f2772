#include "operations/subtitle_lines.hpp"

#include <array>

#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::array<std::string_view, 4> kOpeningTags = {"<b>", "<i>", "{y:b}", "{y:i}"};

// Whether `line` begins with `first`, alone or right behind an opening tag.
bool BeginsWithAfterOptionalTag(std::string_view line, char first) {
  if (line.empty()) return false;
  if (line.front() == first) return true;
  if (line.front() != '<' && line.front() != '{') return false;  // no tag opens the line
  for (const std::string_view tag : kOpeningTags) {
    if (line.size() > tag.size() && line[tag.size()] == first && StartsWithNoCase(line, tag)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool HasLeadingSpace(std::string_view line) {
  return BeginsWithAfterOptionalTag(line, ' ');
}

bool HasDialogDash(std::string_view line) {
  return BeginsWithAfterOptionalTag(line, '-');
}

}  // namespace kestro
