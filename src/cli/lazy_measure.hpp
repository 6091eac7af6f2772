// The pixel-width measure of the command line.
#pragma once

#include <string>
#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro::cli {

// The file name of the measure module, which lies beside the program in a build or portable
// folder, and in kInstalledModuleFolder for an installed program (/usr/lib/kestro/).
inline constexpr std::string_view kMeasureModuleName = "libkestro-measure.so";
inline constexpr std::string_view kInstalledModuleFolder = "../lib/kestro/";

// The measure module of the program in `programDir` (ending with a separator): the one beside
// it when there is one, else the installed one when there is one, else the one beside it.
[[nodiscard]] std::string MeasureModulePath(const std::string& programDir);

// The window's pixel measure, loaded from the measure module the first time a width is
// asked for; a module that cannot be loaded is a std::runtime_error with the loader's text.
[[nodiscard]] TextWidthMeasure MakeLazyTextWidthMeasure();

}  // namespace kestro::cli
