// The times of the timed formats.
#pragma once

#include <optional>
#include <string_view>

namespace kestro {

// "00:01:02,500" or "00:01:02.500" (SubRip; hours of any number of digits, milliseconds of
// one to three digits), in milliseconds; none when it is not one.
[[nodiscard]] std::optional<long long> ParseSubRipTime(std::string_view text);
// "01:02.500" or "00:01:02.500" (WebVTT), in milliseconds.
[[nodiscard]] std::optional<long long> ParseWebVttTime(std::string_view text);
// The same in milliseconds, or -1 when `text` is no time: for the readers, which look at
// every time line.
[[nodiscard]] long long SubRipTimeMs(std::string_view text);
[[nodiscard]] long long WebVttTimeMs(std::string_view text);
// "0:01:02.50" (ASS and SSA: centiseconds), in milliseconds.
[[nodiscard]] std::optional<long long> ParseAssTime(std::string_view text);

}  // namespace kestro
