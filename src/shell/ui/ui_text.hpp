// Windows-1251 texts of the shell and the Unicode text of widgets.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kestro::ui {

// Windows-1251 bytes as a widget shows them.
[[nodiscard]] QString FromWin1251(std::string_view bytes);
// A widget's text as Windows-1251 bytes; characters the code page lacks become "?".
[[nodiscard]] std::string ToWin1251(const QString& text);
// Paths are the platform's bytes: UTF-8 here.
[[nodiscard]] QString FromPath(std::string_view path);
[[nodiscard]] std::string ToPath(const QString& path);

}  // namespace kestro::ui
