/*
 * Carries text between the shell's byte strings and Qt's QString: Windows-1251 goes through a
 * table lookup per character, paths through UTF-8.
 */
#include "shell/ui/ui_text.hpp"

#include "encoding/utf8.hpp"

namespace kestro::ui {

QString FromWin1251(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const int codePoint = Win1251ToCodePoint(static_cast<unsigned char>(c));
    // A byte without a code point is dropped, so the text can come out shorter than `bytes`.
    if (codePoint >= 0) text.append(QChar(static_cast<char16_t>(codePoint)));
  }
  return text;
}

std::string ToWin1251(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // Goes by UTF-16 unit: a character beyond U+FFFF is two surrogates and adds two bytes.
  for (const QChar c : text) {
    const int byte = CodePointToWin1251(c.unicode());
    bytes.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
  }
  return bytes;
}

QString FromPath(std::string_view path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::string ToPath(const QString& path) {
  return path.toUtf8().toStdString();
}

QFont DisplayFont() {
  QFont font(FromPath(kDisplayFontFamily));
  font.setPixelSize(kDisplayFontPixelSize);
  return font;
}

}  // namespace kestro::ui
