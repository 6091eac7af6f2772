// The pixel width of a text as the main window's labels draw it. The one measure of the
// program: the window and kestro-cli both use it, so both give the same widths.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro {

// The font the length test measures lines in: the window font its PixelTextWidthMax was
// set for, "MS Sans Serif" at a character height of 11 pixels, on Windows, and "DejaVu
// Sans" elsewhere. The windows themselves draw their captions in a narrower face
// (shell/ui/ui_text.hpp), so that they fit their controls.
inline constexpr int kMeasureFontPixelSize = 11;
#ifdef _WIN32
inline constexpr std::string_view kMeasureFontFamily = "MS Sans Serif";
#else
inline constexpr std::string_view kMeasureFontFamily = "DejaVu Sans";
#endif

// The width in pixels of a Windows-1251 text drawn on one line in the window font, by the
// rules of a label caption: "&" marks the next character and is not drawn ("&&" draws one
// "&"), a tab reaches the next standard tab stop (every 8 average character widths), and
// an empty text measures as one space. Needs a Qt GUI application (see below).
[[nodiscard]] int MeasureLabelWidth(std::string_view win1251);

// The widths of MeasureLabelWidth, summed from the advances of the 256 bytes in the window
// font, measured once, for the length test, which measures every line of a file. The sum
// is exact only where the font neither kerns nor shapes, so every pair of adjacent drawn
// bytes is checked against Qt's measure of the pair the first time it is met, and a text
// with a pair that does not add up (Latin kerning such as "AV" or "T«"), or with a character
// drawn without width (line feed, soft hyphen), is measured by MeasureLabelWidth itself.
// MeasureLabelWidth is the plain twin; the tests hold the two equal.
//
// Built and used where MeasureLabelWidth may be; one table serves any number of threads.
class LabelWidthTable {
 public:
  LabelWidthTable();

  [[nodiscard]] int Width(std::string_view win1251) const;

 private:
  // Whether the pair draws exactly as wide as its two characters, asked of Qt and noted in
  // pairs_ the first time the pair is met.
  [[nodiscard]] bool CheckPair(unsigned char first, unsigned char second) const;

  // Per byte: its advance in 64ths of a pixel (Qt's fixed point) when it can be summed,
  // else one of the kinds below.
  std::array<std::int32_t, 256> advances_{};
  int emptyWidth_ = 0;  // an empty caption measures as one space
  int tabStop_ = 0;
  // Per pair (first byte * 256 + second): not checked yet (0), adds up (1) or not (2).
  std::unique_ptr<std::atomic<std::uint8_t>[]> pairs_;
};

// A measure for ProcessingOptions::MeasureTextWidth, by a LabelWidthTable. When no Qt
// application is running (the command line), the first measurement starts one on the
// offscreen platform, so no display is needed and nothing of Qt starts unless a width is
// asked for.
[[nodiscard]] TextWidthMeasure MakeTextWidthMeasure();

}  // namespace kestro
