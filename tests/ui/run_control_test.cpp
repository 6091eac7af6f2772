// The window during a run: dropped files reach the window whatever field they fall on, and
// a running command can be stopped (Stop, Esc, closing the window) without leaving anything
// unfinished behind.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "shell/ui/main_window.hpp"
#include "support/temp_folder.hpp"
#include "ui/window_support.hpp"

namespace kestro::ui {
namespace {

using namespace test_support;  // the test support

class RunControlTest : public ::testing::Test {
 protected:
  void Open() {
    window = std::make_unique<TMainForm>(programDir.path());
    window->show();
    QApplication::setActiveWindow(window.get());
  }

  void Accept(const std::string& path) {
    auto* field = Find<QLineEdit>(*window, "edOpenFile");
    field->setText(QString::fromStdString(path));
    QTest::keyClick(field, Qt::Key_Return);
  }

  // A file long enough that a command on it yields many times: subtitles with a delimiter
  // to fix in every line.
  std::string LongFile(const std::string& name) {
    std::string text;
    const std::string subtitle = "Привет ,как дела?\r\nХорошо ,спасибо!\r\n\r\n";
    text.reserve(48 << 20);
    while (text.size() < (48u << 20))
      text += subtitle;
    WriteFile(folder / name, text);
    return text;
  }

  // Clicks `button` and, once the command it starts yields, does `during`.
  void ClickAndMeanwhile(const char* button, const std::function<void()>& during) {
    QTimer::singleShot(0, window.get(), [this, during] {
      ranDuring = true;
      stopVisible = Find<QWidget>(*window, "btnStop")->isVisible();
      commandsEnabled = Find<QWidget>(*window, "btnTextLineCut")->isEnabled() ||
                        Find<QWidget>(*window, "edOpenFile")->isEnabled();
      during();
    });
    QTest::mouseClick(Find<QAbstractButton>(*window, button), Qt::LeftButton);
  }

  TempFolder programDir;
  TempFolder folder;
  MessageCatcher messages;
  std::unique_ptr<TMainForm> window;
  bool ranDuring = false;
  bool stopVisible = false;
  bool commandsEnabled = true;
};

TEST_F(RunControlTest, FieldsPassDroppedFilesToTheWindow) {
  WriteFile(folder / "film.txt", "Привет\r\n");
  WriteFile(folder / "other.txt", "Пока\r\n");
  Open();
  const QString delimiters = Find<QLineEdit>(*window, "edDelimiters")->text();
  const QList<QLineEdit*> fields = window->findChildren<QLineEdit*>();
  ASSERT_GE(fields.size(), 4);
  int drops = 0;
  for (QLineEdit* field : fields) {
    if (!field->isVisible()) continue;
    const std::string path = folder / (drops++ % 2 == 0 ? "film.txt" : "other.txt");
    // A file manager offers the address as text too, which a field would paste.
    QMimeData data;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls({url});
    data.setText(url.toString());
    // Through the window's own event handling, as a drag from a file manager arrives.
    const QPointF at = field->mapTo(window.get(), field->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
    EXPECT_TRUE(drop.isAccepted()) << field->objectName().toStdString();
    EXPECT_EQ(Find<QLineEdit>(*window, "edOpenFile")->text().toStdString(), path)
        << field->objectName().toStdString();
    EXPECT_EQ(window->State().outFileName, path.substr(0, path.size() - 3) + "out");
  }
  EXPECT_GE(drops, 4);
  EXPECT_EQ(Find<QLineEdit>(*window, "edDelimiters")->text(), delimiters);
  for (QLineEdit* field : fields) {
    EXPECT_FALSE(field->text().contains(QStringLiteral("file:")))
        << field->objectName().toStdString();
  }
}

// Stop and Esc end the command at its next yield: its unfinished output and log are gone,
// the input is as it was, and the window is ready for the next command.
TEST_F(RunControlTest, StopAndEscapeEndTheRunningCommand) {
  const std::string text = LongFile("film.txt");
  Open();
  Accept(folder / "film.txt");
  for (const bool escape : {false, true}) {
    ranDuring = false;
    ClickAndMeanwhile("btnTextDelimitersFix", [this, escape] {
      if (escape) {
        QTest::keyClick(window.get(), Qt::Key_Escape);
      } else {
        QTest::mouseClick(Find<QAbstractButton>(*window, "btnStop"), Qt::LeftButton);
      }
    });
    ASSERT_TRUE(ranDuring);
    EXPECT_TRUE(stopVisible);
    EXPECT_FALSE(commandsEnabled);  // visibly disabled while the command runs
    EXPECT_FALSE(Exists(folder / "film.out")) << escape;
    EXPECT_FALSE(Exists(folder / "film.fix")) << escape;
    EXPECT_EQ(ReadFile(folder / "film.txt"), text);
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Stopped")));
    EXPECT_FALSE(Find<QWidget>(*window, "btnStop")->isVisible());
    EXPECT_TRUE(Find<QWidget>(*window, "btnTextLineCut")->isEnabled());
    EXPECT_TRUE(messages.texts.empty());
  }
  // The next command runs whole.
  WriteFile(folder / "short.txt", "Да ,конечно\r\n");
  Accept(folder / "short.txt");
  QTest::mouseClick(Find<QAbstractButton>(*window, "btnTextDelimitersFix"), Qt::LeftButton);
  EXPECT_EQ(ReadFile(folder / "short.out"), "Да, конечно\r\n");
}

// Closing the window during a run stops the command first, then the window closes and
// keeps its settings; a UTF-8 input, read and written on threads of their own, stops alike.
TEST_F(RunControlTest, ClosingTheWindowStopsTheRunFirst) {
  const std::string text = LongFile("film.txt");
  Open();
  Accept(folder / "film.txt");
  ClickAndMeanwhile("btnTextDelimitersFix", [this] { window->close(); });
  ASSERT_TRUE(ranDuring);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(Exists(folder / "film.out"));
  EXPECT_EQ(ReadFile(folder / "film.txt"), text);
  EXPECT_TRUE(Exists(programDir / "KestroSet.ini"));
}

}  // namespace
}  // namespace kestro::ui
