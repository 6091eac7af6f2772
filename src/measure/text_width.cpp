#include "measure/text_width.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "encoding/utf8.hpp"

namespace kestro {
namespace {

constexpr int kTabStopChars = 8;

// The kinds of byte that LabelWidthTable does not sum, in place of an advance.
constexpr std::int32_t kNotDrawn = -1;  // maps to no character
constexpr std::int32_t kTab = -2;       // ends a stretch measured on its own
constexpr std::int32_t kUnsummed = -3;  // needs the full measure

// Pair states of LabelWidthTable.
constexpr std::uint8_t kUnchecked = 0;
constexpr std::uint8_t kAddsUp = 1;
constexpr std::uint8_t kKerned = 2;

QFont WindowFont() {
  QFont font(QString::fromUtf8(kMeasureFontFamily.data(),
                               static_cast<qsizetype>(kMeasureFontFamily.size())));
  font.setPixelSize(kMeasureFontPixelSize);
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

// A width from Qt in 64ths of a pixel: Qt keeps widths in that fixed point, so this is exact.
std::int64_t Units(qreal pixels) {
  return std::llround(pixels * 64);
}

// Whole pixels from 64ths, rounded as Qt rounds its fixed point (halves up).
std::int64_t RoundedPixels(std::int64_t units) {
  return (units + 32) >> 6;
}

QString DrawnCharacter(unsigned char byte) {
  return QString(QChar(static_cast<char16_t>(Win1251ToCodePoint(byte))));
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

LabelWidthTable::LabelWidthTable()
    : pairs_(std::make_unique<std::atomic<std::uint8_t>[]>(256 * 256)) {
  const QFont font = WindowFont();
  const QFontMetrics metrics(font);
  const QFontMetricsF exact(font);
  emptyWidth_ = MeasureLabelWidth({});
  tabStop_ = kTabStopChars * metrics.averageCharWidth();
  for (int byte = 0; byte < 256; ++byte) {
    std::int32_t& advance = advances_[static_cast<std::size_t>(byte)];
    if (byte == '\t') {
      advance = kTab;
    } else if (Win1251ToCodePoint(static_cast<unsigned char>(byte)) < 0) {
      advance = kNotDrawn;
    } else {
      // Characters drawn without width (line ends, the soft hyphen) may let the font kern
      // the characters on either side of them as a pair, which no pair check would see.
      const std::int64_t units =
          Units(exact.horizontalAdvance(DrawnCharacter(static_cast<unsigned char>(byte))));
      advance = units > 0 && units < INT32_MAX ? static_cast<std::int32_t>(units) : kUnsummed;
    }
  }
}

bool LabelWidthTable::CheckPair(unsigned char first, unsigned char second) const {
  // Every thread that gets here finds the same answer, so a race only repeats the work.
  const QFontMetricsF exact(WindowFont());
  const std::int64_t together =
      Units(exact.horizontalAdvance(DrawnCharacter(first) + DrawnCharacter(second)));
  const bool addsUp = together == std::int64_t{advances_[first]} + advances_[second];
  pairs_[first * 256u + second].store(addsUp ? kAddsUp : kKerned, std::memory_order_relaxed);
  return addsUp;
}

int LabelWidthTable::Width(std::string_view win1251) const {
  // 64-bit sums, saturated at the end: a line of many megabytes stays a valid width.
  std::int64_t width = 0;
  std::int64_t stretch = 0;  // since the last tab, in 64ths
  bool drawn = false;
  // The last byte drawn in the stretch, for the pair check; a byte drawn as nothing lies
  // between no pair.
  int previous = -1;
  for (std::size_t i = 0; i < win1251.size(); ++i) {
    auto byte = static_cast<unsigned char>(win1251[i]);
    if (byte == '&') {
      if (i + 1 == win1251.size()) break;
      byte = static_cast<unsigned char>(win1251[++i]);
    }
    const std::int32_t advance = advances_[byte];
    if (advance > 0) {
      if (previous >= 0) {
        const std::uint8_t pair = pairs_[previous * 256u + byte].load(std::memory_order_relaxed);
        if (pair != kAddsUp &&
            (pair == kKerned || !CheckPair(static_cast<unsigned char>(previous), byte))) {
          return MeasureLabelWidth(win1251);
        }
      }
      stretch += advance;
      previous = byte;
      drawn = true;
    } else if (advance == kTab) {
      width += RoundedPixels(stretch);
      if (tabStop_ > 0) width = (width / tabStop_ + 1) * tabStop_;
      stretch = 0;
      previous = -1;
      drawn = true;
    } else if (advance == kUnsummed) {
      return MeasureLabelWidth(win1251);
    }
  }
  if (!drawn) return emptyWidth_;
  return static_cast<int>(std::min<std::int64_t>(width + RoundedPixels(stretch), INT_MAX));
}

TextWidthMeasure MakeTextWidthMeasure() {
  struct Shared {
    std::once_flag built;
    std::unique_ptr<LabelWidthTable> table;
  };
  auto shared = std::make_shared<Shared>();
  return [shared](std::string_view win1251) {
    EnsureGuiApplication();
    // Built at the first measurement, which has the application that the table needs.
    std::call_once(shared->built, [&] { shared->table = std::make_unique<LabelWidthTable>(); });
    return shared->table->Width(win1251);
  };
}

}  // namespace kestro
