#include "measure/text_width.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <memory>

#include "encoding/utf8.hpp"

namespace kestro {
namespace {

constexpr int kTabStopChars = 8;

QFont WindowFont() {
  QFont font(QString::fromUtf8(kWindowFontFamily.data(),
                               static_cast<qsizetype>(kWindowFontFamily.size())));
  font.setPixelSize(kWindowFontPixelSize);
  return font;
}

// The characters a label draws for a caption: "&" prefixes resolved, bytes decoded.
QString DrawnText(std::string_view win1251) {
  QString drawn;
  drawn.reserve(static_cast<qsizetype>(win1251.size()));
  for (std::size_t i = 0; i < win1251.size(); ++i) {
    char c = win1251[i];
    if (c == '&') {
      if (i + 1 == win1251.size()) break;  // a final "&" marks nothing and is not drawn
      c = win1251[++i];
    }
    const int codePoint = Win1251ToCodePoint(static_cast<unsigned char>(c));
    if (codePoint >= 0) drawn.append(QChar(static_cast<char16_t>(codePoint)));
  }
  return drawn;
}

// Qt's own notes (a missing runtime folder and the like) must not reach the command line's
// stderr, which carries the operations' messages; only real failures pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

// Keeps the application that the command line starts for measuring alive until exit.
QGuiApplication* EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(QuietMessages);
  static int argc = 3;
  static char arg0[] = "kestro";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  static std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
  return application.get();
}

}  // namespace

int MeasureLabelWidth(std::string_view win1251) {
  // Built per call: Qt caches the font itself, and a metrics object kept in a static could
  // outlive the application that the window owns.
  const QFontMetrics metrics(WindowFont());
  const QString drawn = DrawnText(win1251);
  if (drawn.isEmpty()) return metrics.horizontalAdvance(QLatin1Char(' '));
  const int tabStop = kTabStopChars * metrics.averageCharWidth();
  int width = 0;
  qsizetype start = 0;
  for (qsizetype tab = drawn.indexOf(QLatin1Char('\t')); tab >= 0;
       tab = drawn.indexOf(QLatin1Char('\t'), start)) {
    width += metrics.horizontalAdvance(drawn.mid(start, tab - start));
    if (tabStop > 0) width = (width / tabStop + 1) * tabStop;
    start = tab + 1;
  }
  return width + metrics.horizontalAdvance(drawn.mid(start));
}

TextWidthMeasure MakeTextWidthMeasure() {
  return [](std::string_view win1251) {
    EnsureGuiApplication();
    return MeasureLabelWidth(win1251);
  };
}

}  // namespace kestro
