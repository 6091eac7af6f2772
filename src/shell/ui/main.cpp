// Kestro: the window.
#include <QApplication>
#include <csignal>

#include "shell/ui/main_window.hpp"
#include "shell/ui/ui_text.hpp"

int main(int argc, char** argv) {
#ifdef SIGXFSZ                    // POSIX only
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails a write instead of killing us
#endif
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kestro::ui::kApplicationTitle));
  QApplication::setFont(kestro::ui::DisplayFont());
  kestro::ui::TMainForm window;
  window.show();
  // A file named on the command line (a file manager's "Open With") opens as if accepted in
  // the file field.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenFile(arguments.at(1));
  return QApplication::exec();
}
