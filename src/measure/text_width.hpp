// The pixel width of a text as the main window's labels draw it. The one measure of the
// program: the window and kestro-cli both use it, so both give the same widths.
#pragma once

#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro {

// The font of the main window: "MS Sans Serif" on Windows, "DejaVu Sans" elsewhere, at a
// character height of 11 pixels.
inline constexpr int kWindowFontPixelSize = 11;
#ifdef _WIN32
inline constexpr std::string_view kWindowFontFamily = "MS Sans Serif";
#else
inline constexpr std::string_view kWindowFontFamily = "DejaVu Sans";
#endif

// The width in pixels of a Windows-1251 text drawn on one line in the window font, by the
// rules of a label caption: "&" marks the next character and is not drawn ("&&" draws one
// "&"), a tab reaches the next standard tab stop (every 8 average character widths), and
// an empty text measures as one space. Needs a Qt GUI application (see below).
[[nodiscard]] int MeasureLabelWidth(std::string_view win1251);

// A measure for ProcessingOptions::MeasureTextWidth. When no Qt application is running
// (the command line), the first measurement starts one on the offscreen platform, so no
// display is needed and nothing of Qt starts unless a width is asked for.
[[nodiscard]] TextWidthMeasure MakeTextWidthMeasure();

}  // namespace kestro
