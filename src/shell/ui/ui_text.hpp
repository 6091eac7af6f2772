// Windows-1251 texts of the shell and the Unicode text of widgets, and the face the windows
// draw them in.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace kestro::ui {

// The face of the windows' captions. The controls' places were laid out for a face
// narrower than DejaVu Sans, the one the length test measures subtitle lines in
// (kMeasureFontFamily): in that face some captions do not fit them, and in the condensed face
// at 11 pixels eight still do not ("with correct", "Cut Equal for count lines:", ...).
// Debian ships the condensed face in fonts-dejavu-extra.
#ifdef _WIN32
inline constexpr std::string_view kDisplayFontFamily = "MS Sans Serif";
inline constexpr int kDisplayFontPixelSize = 11;
#else
inline constexpr std::string_view kDisplayFontFamily = "DejaVu Sans Condensed";
inline constexpr int kDisplayFontPixelSize = 10;
#endif

// kDisplayFontFamily at kDisplayFontPixelSize.
[[nodiscard]] QFont DisplayFont();

// Windows-1251 bytes as a widget shows them.
[[nodiscard]] QString FromWin1251(std::string_view bytes);
// A widget's text as Windows-1251 bytes; characters the code page lacks become "?".
[[nodiscard]] std::string ToWin1251(const QString& text);
// Paths are the platform's bytes: UTF-8 here.
[[nodiscard]] QString FromPath(std::string_view path);
[[nodiscard]] std::string ToPath(const QString& path);

}  // namespace kestro::ui
