// Kestro: the window.
#include <QApplication>
#include <QFont>
#include <csignal>

#include "measure/text_width.hpp"
#include "shell/ui/main_window.hpp"
#include "shell/ui/ui_text.hpp"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails a write instead of killing us
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kestro::ui::kApplicationTitle));
  QFont font(kestro::ui::FromPath(kestro::kWindowFontFamily));
  font.setPixelSize(kestro::kWindowFontPixelSize);
  QApplication::setFont(font);
  kestro::ui::TMainForm window;
  window.show();
  return QApplication::exec();
}
