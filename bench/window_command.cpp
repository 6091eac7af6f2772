// Times one command run from the window's button (offscreen), for comparison with the same
// command from kestro-cli. Usage: kestro-bench-window BUTTON INPUT.txt
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "shell/ui/main_window.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BUTTON INPUT.txt\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QTemporaryDir settingsFolder;  // the window saves its settings at exit
  kestro::ui::TMainForm window(settingsFolder.path().toStdString() + "/");
  window.show();
  auto* field = window.findChild<QLineEdit*>(QStringLiteral("edOpenFile"));
  field->setText(QString::fromLocal8Bit(argv[2]));
  QTest::keyClick(field, Qt::Key_Return);
  auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(argv[1]));
  if (button == nullptr) return 2;
  // A message box would wait for a user: answer it.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
        box->accept();
      }
    }
  });
  answer.start(50);
  QElapsedTimer timer;
  timer.start();
  button->click();
  std::printf("%.4f\n", static_cast<double>(timer.nsecsElapsed()) / 1e9);
  return 0;
}
