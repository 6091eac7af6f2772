// Windows only: the pixel width of a text as a Windows label draws it, by GDI, in the font
// the length test measures in (kMeasureFontFamily at kMeasureFontPixelSize). kestro-cli on
// Windows measures so, with no Qt and no module to load.
#pragma once

#ifdef _WIN32

#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro {

// The width in pixels of a Windows-1251 text on one line, by the rules of a label caption:
// "&" marks the next character and is not drawn ("&&" draws one "&"), a tab reaches the
// next tab stop of eight average character widths, an empty text measures as one space.
[[nodiscard]] int MeasureGdiLabelWidth(std::string_view win1251);

// A measure for ProcessingOptions::MeasureTextWidth by MeasureGdiLabelWidth; the font and
// the memory device context are made the first time a width is asked for.
[[nodiscard]] TextWidthMeasure MakeGdiTextWidthMeasure();

}  // namespace kestro

#endif
