/*
 * Maps file extensions and command-line names to a subtitle format, and a format back to its name.
 * One table serves both directions, so the name given for a listed format is one that the command
 * line takes.
 */
#include "formats/subtitle_format.hpp"

#include <array>

#include "text/strings.hpp"

namespace kestro {
namespace {

struct NamedFormat {
  std::string_view name;
  SubtitleFormat format;
};

constexpr std::array<NamedFormat, 4> kNames = {{
    {"txt", SubtitleFormat::kPlainText},
    {"srt", SubtitleFormat::kSubRip},
    {"vtt", SubtitleFormat::kWebVtt},
    {"ass", SubtitleFormat::kAss},
}};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Only `a` is folded, so `b` has to be in lower case already, as "ssa" and the names in kNames
  // are.
  return FoldCase(a) == b;
}

}  // namespace

std::optional<SubtitleFormat> FormatOfExtension(std::string_view extension) {
  // SSA, the older form of ASS, is read by the same reader.
  if (EqualsIgnoringAsciiCase(extension, "ssa")) return SubtitleFormat::kAss;
  for (const NamedFormat& named : kNames) {
    if (EqualsIgnoringAsciiCase(extension, named.name)) return named.format;
  }
  return std::nullopt;
}

std::optional<SubtitleFormat> FormatOfName(std::string_view name) {
  for (const NamedFormat& named : kNames) {
    if (EqualsIgnoringAsciiCase(name, named.name)) return named.format;
  }
  return std::nullopt;
}

std::string_view FormatName(SubtitleFormat format) {
  for (const NamedFormat& named : kNames) {
    if (named.format == format) return named.name;
  }
  // Reached only by a value without a row in kNames.
  return {};
}

}  // namespace kestro
