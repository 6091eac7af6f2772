// The kinds of subtitle file the commands read: the plain text of groups of lines, and the
// timed formats whose cue text alone is theirs to change.
#pragma once

#include <optional>
#include <string_view>

namespace kestro {

enum class SubtitleFormat {
  kPlainText,  // groups of lines separated by empty lines, every byte the commands' own
  kSubRip,     // .srt
  kWebVtt,     // .vtt
  kAss,        // .ass and .ssa
};

// The format of a file with `extension` (without its dot, any letter case): "txt", "srt",
// "vtt", "ass" or "ssa"; none for any other.
[[nodiscard]] std::optional<SubtitleFormat> FormatOfExtension(std::string_view extension);
// The format a name chooses on the command line: "txt", "srt", "vtt" or "ass" in any letter
// case; none for any other.
[[nodiscard]] std::optional<SubtitleFormat> FormatOfName(std::string_view name);
// The name FormatOfName() takes for `format`.
[[nodiscard]] std::string_view FormatName(SubtitleFormat format);

}  // namespace kestro
