// The pixel-width measure of the command line.
#pragma once

#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro::cli {

// The file name of the measure module, which lies beside the program.
inline constexpr std::string_view kMeasureModuleName = "libkestro-measure.so";

// The window's pixel measure, loaded from the measure module the first time a width is
// asked for; a module that cannot be loaded is a std::runtime_error with the loader's text.
[[nodiscard]] TextWidthMeasure MakeLazyTextWidthMeasure();

}  // namespace kestro::cli
