// A spin edit as the program's windows know it: a value set from outside the range shows
// as the nearer bound, and a text that is not an integer reads as the lower bound.
#pragma once

#include <QSpinBox>
#include <QString>
#include <QValidator>
#include <algorithm>
#include <climits>

namespace kestro::ui {

class SpinEdit : public QSpinBox {
 public:
  SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
  }

  // The value of the text as it stands, whatever was typed: call before reading value().
  int Commit() {
    interpretText();
    return value();
  }

 protected:
  // Any text may be typed; it is read when the value is asked for.
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

  int valueFromText(const QString& text) const override {
    bool ok = false;
    const long long number = text.trimmed().toLongLong(&ok);
    if (!ok) return minimum();
    return static_cast<int>(std::clamp<long long>(number, minimum(), maximum()));
  }
};

}  // namespace kestro::ui
