/*
 * Drives the main window and the Parameters dialog through real Qt widgets and compares what they
 * show, write to disk and save in the settings file. Controls are looked up by object name and
 * worked with simulated clicks and keys, so a renamed control breaks the tests that use it. The
 * fixture gives each test temporary folders of its own and collects message boxes as text. A
 * second group of helpers works out where each caption is painted and reports those that are cut
 * or covered. Dialog tests need no main window: they hand over a ProcessingOptions object and read
 * it again after the dialog is closed.
 */
#include "shell/ui/main_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "shell/ui/parameters_dialog.hpp"
#include "shell/ui/ui_text.hpp"
#include "support/temp_folder.hpp"
#include "ui/window_support.hpp"

namespace kestro::ui {
namespace {

using namespace test_support;  // the test support

// The text a caption draws: "&" marks a mnemonic and is not drawn, "&&" draws one "&".
QString Drawn(const QString& caption) {
  // An "&" that has a character after it is stepped over and that next character is copied unseen,
  // so "&&" yields one "&" and "A && &B" gives "A & B". An "&" at the very end has nothing to mark
  // and is kept.
  QString drawn;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    drawn += caption[i];
  }
  return drawn;
}

// Where a widget's caption text is drawn (in its parent's coordinates), and the room it has.
struct CaptionPlace {
  // For check boxes, radio buttons, push buttons and group boxes this has been through Drawn; a
  // label's text is stored as it stands.
  QString text;
  QRect room;  // the part of the widget the text may take
};

// Tries the caption-bearing kinds of control in turn and asks the widget's own style for the text
// area, so the answer follows the style in use. The rectangle is in the widget's own coordinates;
// DrawnRect and CutCaptions add the widget's position. No value means there is no caption to
// measure, which DrawnRect takes as "the control paints all of its area".
std::optional<CaptionPlace> PlaceOf(QWidget* widget) {
  QStyle* style = widget->style();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || label->pixmap().isNull() == false) return std::nullopt;
    return CaptionPlace{label->text(), label->contentsRect()};
  }
  if (qobject_cast<QCheckBox*>(widget) != nullptr ||
      qobject_cast<QRadioButton*>(widget) != nullptr) {
    auto* button = static_cast<QAbstractButton*>(widget);
    QStyleOptionButton option;
    // The style computes from the option, not from the widget, so the option must carry the
    // widget's rectangle, state and font metrics before it is asked for the contents area.
    option.initFrom(button);
    option.text = button->text();
    const bool check = qobject_cast<QCheckBox*>(widget) != nullptr;
    const QRect contents = style->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    return CaptionPlace{Drawn(button->text()), contents};
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    // Half the button margin plus the frame is taken off at the left and at the right; the height
    // is left whole, since only the width of a caption is tested.
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 +
                       style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return CaptionPlace{Drawn(button->text()), button->rect().adjusted(margin, 0, -margin, 0)};
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // The label area is clipped to the box, so a title that runs past the box's edge is measured
    // against the part that can be seen.
    return CaptionPlace{Drawn(group->title()), label.intersected(group->rect())};
  }
  return std::nullopt;
}

// The part of its parent a widget draws on: for a caption, the band of its text (and a check
// box's or radio button's indicator before it); for any other control, all of it.
QRect DrawnRect(QWidget* widget) {
  const std::optional<CaptionPlace> place = PlaceOf(widget);
  // A push button paints its face over its whole area, so it covers a neighbour even where its
  // caption does not reach.
  if (!place || qobject_cast<QPushButton*>(widget) != nullptr) return widget->geometry();
  const QFontMetrics metrics = widget->fontMetrics();
  const int width = metrics.horizontalAdvance(place->text.trimmed());
  // Centres a band of one text height in the room: with 17 pixels of room and a 13-pixel font it
  // starts 2 pixels down. Controls whose rectangles overlap only in the blank strip above or below
  // the text therefore do not count as colliding.
  const int top = place->room.top() + (place->room.height() - metrics.height()) / 2;
  // True for check boxes, radio buttons and also group boxes, push buttons having left above. A
  // group box thus counts with its title band alone, not with its interior, so controls lying over
  // its frame area are not reported.
  const bool indicator = qobject_cast<QLabel*>(widget) == nullptr;
  const int left = indicator ? 0 : place->room.left();
  // The width runs from `left` to the end of the text. For a check box whose contents begin at 18
  // with a text of 80 pixels that is 98 from the widget's edge; for a label the two offsets cancel
  // and the text width remains.
  return QRect(left, top, place->room.left() + width - left, metrics.height())
      .translated(widget->pos());
}

// Every caption of `root` that is not shown whole: wider than the room its control gives
// it, or covered by a control beside it; as `name "caption": why`.
std::set<std::string> CutCaptions(QWidget& root) {
  // Being a set, the faults come out sorted by text and without repeats, whatever order the
  // widgets are visited in; CaptionCheckTest relies on that order.
  std::set<std::string> faults;
  const auto fault = [&faults](QWidget* widget, const QString& text, const std::string& why) {
    faults.insert(widget->objectName().toStdString() + " \"" + text.toStdString() + "\": " + why);
  };
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    // Asks whether the widget would show if `root` did, so `root` itself need not be on screen.
    // Controls on a tab page that is not current are skipped, which is why a caller must go
    // through the pages one by one.
    if (!widget->isVisibleTo(&root)) continue;
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < bar->count(); ++i) {
        // A tab that does not lie wholly inside the bar is reported. The widths of tab captions
        // are not measured here.
        if (!bar->rect().contains(bar->tabRect(i))) fault(bar, bar->tabText(i), "tab out of sight");
      }
      continue;
    }
    const std::optional<CaptionPlace> place = PlaceOf(widget);
    if (!place) continue;
    const int width = widget->fontMetrics().horizontalAdvance(place->text.trimmed());
    if (width > place->room.width()) {
      fault(widget, place->text,
            "text " + std::to_string(width) + " px in " + std::to_string(place->room.width()));
      // One fault is enough for a caption: a text already too wide is not also tested for
      // neighbours over it.
      continue;
    }
    // The drawn text must be clear of what the controls beside it draw.
    QRect text = DrawnRect(widget);
    if (qobject_cast<QPushButton*>(widget) != nullptr ||
        qobject_cast<QGroupBox*>(widget) != nullptr) {
      continue;  // their captions lie inside them
    }
    // Moves only the left edge, leaving the right one in place, so a check box's own indicator is
    // left out and just its text must be clear. For a label the edge is already there and nothing
    // changes.
    text.setLeft(place->room.left() + widget->x());
    // Only siblings are compared, because their rectangles share the parent's coordinates. Child
    // windows are passed over since their position is on the screen, not in the parent.
    for (QObject* object : widget->parentWidget()->children()) {
      auto* other = qobject_cast<QWidget*>(object);
      if (other == nullptr || other == widget || !other->isVisibleTo(&root) || other->isWindow()) {
        continue;
      }
      // The test is one-sided: `text` is this widget's caption, while the other side is all that
      // the neighbour draws. Two captions that overlap each other are therefore reported twice,
      // once under each name.
      if (DrawnRect(other).intersects(text)) {
        fault(widget, place->text, "covered by " + other->objectName().toStdString());
      }
    }
  }
  return faults;
}

// Each test calls Open itself, so it can first put files in place, and can open a second window to
// play the next start of the program.
class MainWindowTest : public ::testing::Test {
 protected:
  // The window keeps its settings file in programDir, which outlives the window. On assignment the
  // new window is built before the old one is destroyed, so a test that restarts calls close() and
  // reset() first to have the settings written and the old window gone.
  void Open() { window = std::make_unique<TMainForm>(programDir.path()); }

  // Setting the text alone does not count as confirming it; the Return key does, and that is what
  // makes the window take the path.
  void Accept(const std::string& path) {
    auto* field = Find<QLineEdit>(*window, "edOpenFile");
    field->setText(QString::fromStdString(path));
    QTest::keyClick(field, Qt::Key_Return);
  }

  // Serves push buttons and check boxes alike through their common base. The click is sent as
  // mouse events, so a disabled control ignores it as it would a user's click.
  void Click(const char* name) {
    QTest::mouseClick(Find<QAbstractButton>(*window, name), Qt::LeftButton);
  }

  TempFolder programDir;
  TempFolder folder;
  MessageCatcher messages;
  // Declared last, so it is destroyed first, while the message catcher and both folders still
  // exist.
  std::unique_ptr<TMainForm> window;
};

TEST_F(MainWindowTest, OpensWithItsCaptionSizeControlsAndFont) {
  // The program folder is empty at this point, so the values below are those of a start without a
  // settings file.
  Open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestro Text Formatter by Dalvenor"));
  EXPECT_EQ(window->centralWidget()->width(), 542);
  // Only the sum is fixed, so the split between the central widget and the status bar may differ
  // with the style.
  EXPECT_EQ(window->centralWidget()->height() + window->statusBar()->height(), 214);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // cannot be resized
  EXPECT_EQ(Find<QAbstractButton>(*window, "btnAllInOne")->text(),
            QStringLiteral("Convert [All in One]"));
  EXPECT_FALSE(Find<QComboBox>(*window, "cbSubExt")->isEnabled());
  EXPECT_EQ(Find<QComboBox>(*window, "cbOutExt")->count(), 20);
  // No extension is selected until a command has run.
  EXPECT_EQ(Find<QComboBox>(*window, "cbOutExt")->currentIndex(), -1);
  EXPECT_FALSE(Find<QWidget>(*window, "stOutFile")->isVisibleTo(window.get()));
  EXPECT_EQ(Find<QSpinBox>(*window, "sedSubLineLength")->value(), 56);
  // Drawn in the condensed face itself, not a stand-in where fonts-dejavu-extra is missing.
  EXPECT_EQ(QFontInfo(window->font()).family(), QStringLiteral("DejaVu Sans Condensed"));
  EXPECT_EQ(window->font().pixelSize(), 10);
  EXPECT_NE(window->findChild<QAction*>(QStringLiteral("mnWin2UTF8")), nullptr);
}

TEST_F(MainWindowTest, RunsACommandFromItsButton) {
  WriteFile(folder / "film.txt", "Hello ,world\r\nab,cd\r\n");
  Open();
  Accept(folder / "film.txt");
  Click("btnTextDelimitersFix");
  EXPECT_EQ(ReadFile(folder / "film.out"), "Hello, world\r\nab, cd\r\n");
  EXPECT_TRUE(Find<QWidget>(*window, "stOutFile")->isVisibleTo(window.get()));
  EXPECT_EQ(Find<QComboBox>(*window, "cbOutExt")->currentText(), QStringLiteral("*.fix"));
  // Both lines of the file changed: in the first the space moves from before the comma to after
  // it, in the second one is added after the comma. Hence the count of 2.
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral(">> 2 Fixed Strings"));
  EXPECT_TRUE(messages.texts.empty());
  // A second run stops at the guard with its message box, which the catcher answers.
  Click("btnTextDelimitersFix");
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Output File Exist!!!"});
  // Puts the output in place of the source, so film.txt now holds the corrected text and the
  // output indicator disappears.
  Click("btnRenameFile");
  EXPECT_EQ(ReadFile(folder / "film.txt"), "Hello, world\r\nab, cd\r\n");
  EXPECT_FALSE(Find<QWidget>(*window, "stOutFile")->isVisibleTo(window.get()));
}

// The conversion menu: its items by name and caption in their order, and what they convert.
TEST_F(MainWindowTest, ConversionMenuItemsConvertTheField) {
  Open();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"mnWin2ISO", "win1251 --> ISO-8859-5"}, {"mnWin2Alt", "win1251 --> cp866"},
      {"mnWin2KOI8R", "win1251 --> koi8-R"},   {"mnWin2Mac", "win1251 --> Mac"},
      {"mnWin2UTF8", "win1251 --> UTF8"},      {"mnISO2Win", "ISO-8859-5 --> win1251"},
      {"mnAlt2Win", "cp866 --> win1251"},      {"mnKOI8R2Win", "koi8-R --> win1251"},
      {"mnMac2Win", "Mac --> win1251"},        {"mnUTF82Win", "UTF8 --> win1251"},
      {"mnUnixToDOS", "Unix to DOS"},          {"mnHTMLspaceFix", "HTML space fix"},
      {"mnAllCharacters", "All Characters"},   {"mnSpellCheck", "Spell Check"},
  };
  std::vector<std::pair<std::string, std::string>> named;
  for (const QAction* action : Find<QMenu>(*window, "mnConvertation")->actions()) {
    // Entries without an object name are left out of the comparison, so unnamed ones, such as
    // separators, can be added without touching the expected list.
    if (!action->objectName().isEmpty()) {
      named.emplace_back(action->objectName().toStdString(), action->text().toStdString());
    }
  }
  EXPECT_EQ(named, expected);

  struct Case {
    const char* item;
    const char* file;
    std::string input;
    std::string output;
  } cases[] = {
      {"mnWin2KOI8R", "a.txt", "\xCF\xF0\xE8\r\n", "\xF0\xD2\xC9\r\n"},  // При
      {"mnAlt2Win", "b.txt", "\x8F\xE0\xA8\r\n", "\xCF\xF0\xE8\r\n"},
      {"mnUTF82Win", "c.txt", "\xD0\x9F\xD1\x80\xD0\xB8\r\n", "\xCF\xF0\xE8\r\n"},
      {"mnWin2UTF8", "d.txt", "\xCF\r\n", "\xEF\xBB\xBF\xD0\x9F\r\n"},
      {"mnUnixToDOS", "e.txt", "a\nb\n", "a\r\nb\r\n"},
      {"mnKOI8R2Win", "f.txt", "\xF7\xD3\xA3\r\n", "\xC2\xF1\xA3\r\n"},  // Всё: letters alone
  };
  for (const Case& c : cases) {
    // Every case has a file of its own, so no conversion runs into the output of an earlier one.
    WriteFile(folder / c.file, c.input);
    Accept(folder / c.file);
    window->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
    // With a character pointer the second argument is a count, so this takes the first letter:
    // "a.txt" gives "a.out". It works only while the file names in the table have one letter
    // before the dot.
    const std::string out = folder / (std::string(c.file, 1) + ".out");
    EXPECT_EQ(ReadFile(out), c.output) << c.item;
    EXPECT_TRUE(Find<QWidget>(*window, "stOutFile")->isVisibleTo(window.get())) << c.item;
  }
  EXPECT_TRUE(messages.texts.empty());

  // "All Characters" carries ё over too, and the window keeps the choice in its settings.
  QAction* all = window->findChild<QAction*>(QStringLiteral("mnAllCharacters"));
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(all->isChecked());
  all->trigger();
  WriteFile(folder / "g.txt", "\xF7\xD3\xA3\r\n");
  Accept(folder / "g.txt");
  window->findChild<QAction*>(QStringLiteral("mnKOI8R2Win"))->trigger();
  // The same three input bytes as in f.txt, but the last one now becomes 0xB8, ё in Windows-1251,
  // where the default setting left 0xA3 as it was.
  EXPECT_EQ(ReadFile(folder / "g.out"), "\xC2\xF1\xB8\r\n");
  WriteFile(folder / "h.txt", "\xC4\xC1 \x97 \xCE\xC5\xD4\r\n");  // да ≈ нет
  Accept(folder / "h.txt");
  window->findChild<QAction*>(QStringLiteral("mnKOI8R2Win"))->trigger();
  // Byte 0x97 is "≈" in KOI8-R. It follows two letters and a space, so counting from 1 it stands
  // in column 4.
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("1 character has no form in Windows-1251 and was left out; the first "
                           "at line 1, column 4 (U+2248)"));
  window->close();
  window.reset();
  // The line ends on both sides tie the match to one whole line, so neither a longer key with this
  // ending nor a value such as 10 can satisfy it.
  EXPECT_NE(ReadFile(programDir / "KestroSet.ini").find("\r\nConvertAllCharacters=1\r\n"),
            std::string::npos);
  Open();
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnAllCharacters"))->isChecked());
}

TEST_F(MainWindowTest, WrongPathsAreRefused) {
  Open();
  Accept("");
  Accept(folder / "missing.txt");
  // The catcher keeps the messages in the order they appeared: the empty path gives the first, the
  // path to a file that is not there the second.
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Path to File is Wrong!", "File not Exists!"}));
}

TEST_F(MainWindowTest, DirectoryModeRewritesTheField) {
  WriteFile(folder / "a.txt", "x  y\r\n");
  WriteFile(folder / "b.txt", "x  y\r\n");
  Open();
  Accept(folder / "a.txt");
  Click("cbDirectoryMode");
  // The file name gives way to a mask built on its extension, so a.txt becomes *.txt in the same
  // folder.
  EXPECT_EQ(Find<QLineEdit>(*window, "edOpenFile")->text().toStdString(), folder / "*.txt");
  EXPECT_TRUE(Find<QComboBox>(*window, "cbSubExt")->isEnabled());
  EXPECT_TRUE(Find<QWidget>(*window, "btnAllInOne")->font().italic());
  EXPECT_FALSE(Find<QWidget>(*window, "btnSubtitlesCorrection")->font().italic());
  Click("btnSubtitlesCorrection");
  // One click handles both files, though b.txt was never entered: the mask in the field picked it
  // up. The upright font of this button does not keep it from working on a directory.
  EXPECT_EQ(ReadFile(folder / "a.out"), "x y\r\n");
  EXPECT_EQ(ReadFile(folder / "b.out"), "x y\r\n");
  EXPECT_TRUE(messages.texts.empty());
  Click("cbDirectoryMode");
  EXPECT_EQ(Find<QComboBox>(*window, "cbOutExt")->currentText(), QStringLiteral("*.out"));
  EXPECT_FALSE(Find<QWidget>(*window, "btnAllInOne")->font().italic());
}

TEST_F(MainWindowTest, EnablingRules) {
  Open();
  EXPECT_FALSE(Find<QWidget>(*window, "cbLineReCut")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(*window, "seDeltaSym")->isEnabled());
  // The controls form a chain: this box enables cbLineReCut and the line count, and checking
  // cbLineReCut enables seDeltaSym. The last click below unchecks this box again.
  Click("cbLineCutEqual");
  EXPECT_TRUE(Find<QWidget>(*window, "cbLineReCut")->isEnabled());
  EXPECT_TRUE(Find<QWidget>(*window, "sedSubLineCount")->isEnabled());
  Click("cbLineReCut");
  EXPECT_TRUE(Find<QWidget>(*window, "seDeltaSym")->isEnabled());
  Click("cbLineCutEqual");
  // Re-cut checked but disabled: the delta stays enabled.
  EXPECT_FALSE(Find<QWidget>(*window, "cbLineReCut")->isEnabled());
  EXPECT_TRUE(Find<QWidget>(*window, "seDeltaSym")->isEnabled());
}

TEST_F(MainWindowTest, StatusBarShowsTheEncodingAndTheMenuChoosesOne) {
  // A UTF-8 file: the cut counts its characters, and the window says how it was read.
  WriteFile(folder / "film.txt", "\xEF\xBB\xBFЭто очень длинная строка\r\n");
  Open();
  Accept(folder / "film.txt");
  Find<QSpinBox>(*window, "sedSubLineLength")->setValue(12);
  Click("btnTextLineCut");
  // "Это очень" has 9 characters but 17 bytes in UTF-8, so it fits a width of 12 only if
  // characters are counted. Adding "длинная" would make 17 characters, so that word goes to the
  // next line. The byte order mark is kept.
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xEF\xBB\xBFЭто очень\r\nдлинная\r\nстрока\r\n");
  EXPECT_EQ(Find<QLabel>(*window, "stEncoding")->text(), QStringLiteral("UTF-8 with BOM"));
  EXPECT_TRUE(Find<QAction>(*window, "mnEncoding_auto")->isChecked());

  // Chosen in the menu, kept in the settings file.
  Find<QAction>(*window, "mnEncoding_win1251")->trigger();
  // Moves the output over the source, so the next cut does not stop at the guard against an
  // existing output file.
  Click("btnRenameFile");
  Click("btnTextLineCut");
  // The source still starts with a UTF-8 byte order mark, so this shows that the menu's choice
  // goes before detection.
  EXPECT_EQ(Find<QLabel>(*window, "stEncoding")->text(), QStringLiteral("Windows-1251"));
  window->close();
  window.reset();
  EXPECT_NE(ReadFile(programDir / "KestroSet.ini").find("Encoding=win1251\r\n"), std::string::npos);
  Open();
  EXPECT_TRUE(Find<QAction>(*window, "mnEncoding_win1251")->isChecked());
}

TEST_F(MainWindowTest, SettingsSavedAtCloseAndRestoredAtTheNextStart) {
  WriteFile(folder / "film.txt", "x\r\n");
  Open();
  Accept(folder / "film.txt");
  Find<QSpinBox>(*window, "sedSubLineLength")->setValue(42);
  // The leading space is part of the value and must survive the way through the settings file and
  // back.
  Find<QLineEdit>(*window, "edExcludeFix")->setText(QStringLiteral(" <,"));
  window->close();
  window.reset();
  const std::string saved = ReadFile(programDir / "KestroSet.ini");
  // rfind with position 0 tests for a prefix: the file must begin with this text, and what follows
  // the parenthesis is left open.
  EXPECT_EQ(saved.rfind("Tarnwick v.3.7.12.133 (", 0), 0u);
  EXPECT_NE(saved.find("SubLineLength=42\r\n"), std::string::npos);
  EXPECT_NE(saved.find("LastDir=" + folder.path() + "\r\n"), std::string::npos);
  Open();
  EXPECT_EQ(Find<QSpinBox>(*window, "sedSubLineLength")->value(), 42);
  EXPECT_EQ(Find<QLineEdit>(*window, "edExcludeFix")->text(), QStringLiteral(" <,"));
}

TEST(ParametersDialogTest, CloseWritesBackWhatTheControlsCanShow) {
  // The dialog works on this object by reference and writes to it on "Close", so the checks after
  // each block look at `values`, once the dialog is gone.
  ProcessingOptions values = ProcessingOptions::WithoutSettingsFile();
  values.DeltaNumCorrection = 150;
  values.BreakMode = static_cast<LineBreakMode>(3);  // out of range, as a settings file may hold
  values.FixDelimitersMode = DelimiterExcludeMode::kExcludeSpaceBeforeLast;
  values.DisbalanceExcludeDialog = true;
  values.SubtitleFullLength = 40;
  {
    TParametersForm dialog(values, nullptr);
    EXPECT_EQ(Find<QTabWidget>(dialog, "PageControl")->currentWidget()->objectName(),
              QStringLiteral("tsParm2"));
    auto* fullLength = Find<QSpinBox>(dialog, "seSubtitleFullLength");
    EXPECT_EQ(fullLength->value(), 40);
    EXPECT_EQ(fullLength->maximum(), 1000);
    // Goes through the spin box's inner editor, as typing would, with no Enter afterwards; "Close"
    // must still take the 120.
    fullLength->findChild<QLineEdit*>()->setText(QStringLiteral("120"));
    // The box is disabled yet keeps its check mark, and the value is written back as true further
    // down: being disabled must not lose a setting.
    EXPECT_FALSE(Find<QWidget>(dialog, "cbDisbalanceExcludeDialog")->isEnabled());
    EXPECT_TRUE(Find<QAbstractButton>(dialog, "cbDisbalanceExcludeDialog")->isChecked());
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  EXPECT_EQ(values.PixelTextWidthMax, 50);
  // The control cannot show 150, so its upper limit of 100 is what comes back. The break mode of 3
  // is likewise replaced by a mode the dialog can show.
  EXPECT_EQ(values.DeltaNumCorrection, 100);
  EXPECT_EQ(values.BreakMode, LineBreakMode::kThreeLineCorrection);
  EXPECT_EQ(values.FixDelimitersMode, DelimiterExcludeMode::kExcludeSpaceBeforeLast);
  EXPECT_TRUE(values.DisbalanceExcludeDialog);
  EXPECT_EQ(values.SubtitleFullLength, 120);

  {
    TParametersForm dialog(values, nullptr);
    auto* spin = Find<QSpinBox>(dialog, "sePixelTextWidthMax");
    spin->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
    Find<QSpinBox>(dialog, "seSubtitleFullLength")->setValue(0);
    Find<QLineEdit>(dialog, "edWideLetters")->clear();
    QTest::mouseClick(Find<QAbstractButton>(dialog, "cbLineLengthDisbalance"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>(dialog, "cbDisbalanceExcludeDialog")->isEnabled());
    dialog.reject();  // closed without "Close": nothing changes
  }
  EXPECT_FALSE(values.CheckLineLengthDisbalance);
  EXPECT_EQ(values.SubtitleFullLength, 120);
  {
    TParametersForm dialog(values, nullptr);
    Find<QSpinBox>(dialog, "sePixelTextWidthMax")
        ->findChild<QLineEdit*>()
        ->setText(QStringLiteral("abc"));
    // Changed after the dialog was filled, so the empty string checked below can come only from
    // "Close" writing the cleared field.
    values.WideLetters = "x";
    Find<QLineEdit>(dialog, "edWideLetters")->clear();
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  // "abc" is no number, so the spin box falls back to its last valid value and 50 is written
  // again.
  EXPECT_EQ(values.PixelTextWidthMax, 50);
  EXPECT_EQ(values.WideLetters, "");
}

// The full-length edit was put in the free room of its page: inside it, clear of every other
// control, its caption and its largest value shown whole.
TEST(ParametersDialogTest, FullLengthFitsItsPage) {
  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  TParametersForm dialog(values, nullptr);
  dialog.show();
  auto* page = Find<QWidget>(dialog, "tsParm2");
  auto* label = Find<QLabel>(dialog, "lSubtitleFullLength");
  auto* spin = Find<QSpinBox>(dialog, "seSubtitleFullLength");
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  // Qt computes a spin box's minimum size hint from the texts of its smallest and largest values,
  // so this width has room for the largest one.
  EXPECT_GE(spin->width(), spin->minimumSizeHint().width());
  for (QWidget* placed : {static_cast<QWidget*>(label), static_cast<QWidget*>(spin)}) {
    // Rectangles can be compared only within one parent, so the parent is checked before the
    // geometry. For the same reason the loop below takes direct children alone.
    EXPECT_EQ(placed->parentWidget(), page);
    EXPECT_TRUE(page->rect().contains(placed->geometry())) << placed->objectName().toStdString();
    for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == placed) continue;
      EXPECT_FALSE(other->geometry().intersects(placed->geometry()))
          << placed->objectName().toStdString() << " on " << other->objectName().toStdString();
    }
  }
}

// The timing checks have a page of their own: every caption shown whole, every control
// inside the page and clear of the others, the values shown and written back.
TEST(ParametersDialogTest, TimingPageShowsAndWritesBackTheChecks) {
  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  // Both values are set away from what ForMissingKeys gives or toggled later, so the checks show
  // that the controls were filled from `values` and not from fixed defaults.
  values.MinGapMs = 120;
  values.CheckCueOrder = false;
  {
    TParametersForm dialog(values, nullptr);
    dialog.show();
    auto* page = Find<QWidget>(dialog, "tsTiming");
    Find<QTabWidget>(dialog, "PageControl")->setCurrentWidget(page);
    auto* box = Find<QWidget>(dialog, "gbTiming");
    const QList<QWidget*> controls = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Adding a control to this box means raising the count; the loops below then test the new one
    // against all the others.
    EXPECT_EQ(controls.size(), 9);
    for (QWidget* control : controls) {
      EXPECT_TRUE(box->rect().contains(control->geometry())) << control->objectName().toStdString();
      for (QWidget* other : controls) {
        if (other != control) {
          EXPECT_FALSE(other->geometry().intersects(control->geometry()));
        }
      }
      if (auto* label = qobject_cast<QLabel*>(control)) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
      }
    }
    EXPECT_TRUE(page->rect().contains(box->geometry()));
    EXPECT_EQ(Find<QSpinBox>(dialog, "seMaxCharsPerSecond")->value(), 17);
    EXPECT_EQ(Find<QSpinBox>(dialog, "seMinGapMs")->value(), 120);
    EXPECT_FALSE(Find<QAbstractButton>(dialog, "cbCheckCueOrder")->isChecked());
    Find<QSpinBox>(dialog, "seMaxDurationMs")->findChild<QLineEdit*>()->setText("6000");
    Find<QSpinBox>(dialog, "seMaxCharsPerSecond")->setValue(0);
    QTest::mouseClick(Find<QAbstractButton>(dialog, "cbCheckCueOrder"), Qt::LeftButton);
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  EXPECT_EQ(values.MaxDurationMs, 6000);
  EXPECT_EQ(values.MaxCharsPerSecond, 0);
  // Not touched in the dialog, so it must come back as it went in.
  EXPECT_EQ(values.MinDurationMs, 833);
  EXPECT_EQ(values.MinGapMs, 120);
  EXPECT_TRUE(values.CheckCueOrder);
}

// The typography switch has a page of its own, shows the value and writes it back.
TEST(ParametersDialogTest, RussianPageShowsAndWritesBackTheTypographySwitch) {
  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  {
    TParametersForm dialog(values, nullptr);
    dialog.show();
    Find<QTabWidget>(dialog, "PageControl")->setCurrentWidget(Find<QWidget>(dialog, "tsRussian"));
    auto* box = Find<QCheckBox>(dialog, "cbRussianTypography");
    EXPECT_FALSE(box->isChecked());
    // A check box's size hint covers its indicator and its text, so a control at least that wide
    // shows the caption whole.
    EXPECT_LE(box->sizeHint().width(), box->width()) << "caption cut off";
    EXPECT_TRUE(Find<QWidget>(dialog, "gbRussian")->rect().contains(box->geometry()));
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  EXPECT_TRUE(values.RussianTypography);
}

// Restoring ё and taking it out exclude each other: checking one clears the other, and a
// settings file that holds both shows the old option alone.
TEST(ParametersDialogTest, RestoreYoAndChangeYoExcludeEachOther) {
  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  // Both options set at once is a state the dialog never leaves behind; it stands for a settings
  // file that holds both.
  values.ChangeYo = true;
  values.RestoreYo = true;
  {
    TParametersForm dialog(values, nullptr);
    dialog.show();
    auto* restore = Find<QCheckBox>(dialog, "cbRestoreYo");
    auto* change = Find<QCheckBox>(dialog, "cbChangeYo");
    EXPECT_TRUE(change->isChecked());
    EXPECT_FALSE(restore->isChecked());
    Find<QTabWidget>(dialog, "PageControl")->setCurrentWidget(Find<QWidget>(dialog, "tsRussian"));
    EXPECT_TRUE(Find<QWidget>(dialog, "gbRussian")->rect().contains(restore->geometry()));
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_TRUE(restore->isChecked());
    // The two boxes need not be on the same page: the click clears the other one even while its
    // page is hidden.
    EXPECT_FALSE(change->isChecked());
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  EXPECT_TRUE(values.RestoreYo);
  EXPECT_FALSE(values.ChangeYo);
  {
    TParametersForm dialog(values, nullptr);
    dialog.show();
    auto* change = Find<QCheckBox>(dialog, "cbChangeYo");
    Find<QTabWidget>(dialog, "PageControl")
        ->setCurrentWidget(change->parentWidget()->parentWidget());
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbRestoreYo")->isChecked());
    QTest::mouseClick(Find<QAbstractButton>(dialog, "btnClose"), Qt::LeftButton);
  }
  EXPECT_FALSE(values.RestoreYo);
  EXPECT_TRUE(values.ChangeYo);
}

// The dialog opens in the middle of the screen the main window is on, wherever that window
// stands.
TEST_F(MainWindowTest, ParametersOpenCentredOnTheScreen) {
  Open();
  window->show();
  const QRect room = window->screen()->availableGeometry();
  // Sends the window towards a corner, away from the middle. Were it already centred, a dialog
  // centred on the window and one centred on the screen would land in the same place; the distance
  // check below makes sure they cannot be confused.
  window->move(room.topLeft() + QPoint(7, 5));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_GT((window->frameGeometry().center() - room.center()).manhattanLength(), 50);
  // Looks once the dialog's own event loop runs, and closes it; gone with the test.
  std::optional<QRect> opened;
  QTimer look;
  look.setSingleShot(true);
  // The dialog is created inside the window, so the test has no pointer to it and finds it by
  // object name among the top-level widgets. Its frame is read before reject(), while it is still
  // on screen.
  QObject::connect(&look, &QTimer::timeout, [&opened] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (dialog != nullptr && dialog->objectName() == QStringLiteral("ParametersForm") &&
          dialog->isVisible()) {
        opened = dialog->frameGeometry();
        dialog->reject();
      }
    }
  });
  // Must be started before the trigger, which blocks until the dialog closes: the timer fires
  // inside the dialog's event loop, and without it nothing would close the dialog.
  look.start(0);
  Find<QAction>(*window, "mnParameters")->trigger();  // returns when the dialog is closed
  ASSERT_TRUE(opened.has_value()) << "no dialog";
  const QPoint off = opened->center() - room.center();
  // One pixel is allowed because a rectangle's centre is a whole number and is rounded when its
  // size is even.
  EXPECT_LE(std::abs(off.x()), 1) << off.x();
  EXPECT_LE(std::abs(off.y()), 1) << off.y();
}

// The caption check itself: it finds a caption too wide for its control and one that a
// control beside it covers, and passes the same captions with room to spare.
TEST(CaptionCheckTest, FindsCutAndCoveredCaptions) {
  QWidget form;
  form.setFont(DisplayFont());
  form.resize(400, 100);
  auto* box = new QCheckBox(QStringLiteral("A caption of some length"), &form);
  box->setObjectName(QStringLiteral("box"));
  auto* label = new QLabel(QStringLiteral("Label:"), &form);
  label->setObjectName(QStringLiteral("label"));
  auto* edit = new QLineEdit(&form);
  edit->setObjectName(QStringLiteral("edit"));
  form.show();
  // Exactly the size the box asks for, the tightest fit that must still pass.
  box->setGeometry(8, 8, box->sizeHint().width(), 17);
  label->setGeometry(8, 40, label->sizeHint().width(), 17);
  edit->setGeometry(label->geometry().right() + 4, 38, 100, 21);
  EXPECT_EQ(CutCaptions(form), std::set<std::string>{});

  // Twelve pixels less leaves the text wider than its room, while the edit, moved so that it
  // starts 4 pixels before the label's right edge, covers the end of "Label:".
  box->resize(box->width() - 12, 17);
  edit->move(label->geometry().right() - 4, 38);
  const std::set<std::string> faults = CutCaptions(form);
  ASSERT_EQ(faults.size(), 2u);
  // Faults are sorted, so "box" comes before "label". Only the start is compared, since the pixel
  // figures after it depend on the font.
  EXPECT_EQ(faults.begin()->rfind("box \"A caption of some length\": ", 0), 0u) << *faults.begin();
  EXPECT_EQ(*faults.rbegin(), "label \"Label:\": covered by edit");
}

// Every caption of the main window, in both modes, and of every page of the Parameters dialog
// is shown whole in the place its control has: the controls' places were laid out for a face
// narrower than the one the length test measures in.
TEST_F(MainWindowTest, EveryCaptionFitsItsControl) {
  Open();
  window->show();
  // Comparing with an empty set, rather than testing for emptiness, makes a failure print the
  // faults themselves.
  EXPECT_EQ(CutCaptions(*window), std::set<std::string>{});
  Click("cbDirectoryMode");  // italics for the commands that run over a directory
  ASSERT_TRUE(Find<QWidget>(*window, "btnAllInOne")->font().italic());
  EXPECT_EQ(CutCaptions(*window), std::set<std::string>{});

  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  TParametersForm dialog(values, window.get());
  dialog.show();
  auto* pages = Find<QTabWidget>(dialog, "PageControl");
  ASSERT_EQ(pages->count(), 4);
  for (int i = 0; i < pages->count(); ++i) {
    // CutCaptions sees only the current page, so each one is opened in turn.
    pages->setCurrentIndex(i);
    EXPECT_EQ(CutCaptions(dialog), std::set<std::string>{}) << pages->tabText(i).toStdString();
  }
}

// The window and both dialog pages draw at their sizes; the pictures are kept beside the
// test binary for a look.
TEST_F(MainWindowTest, Screenshots) {
  Open();
  window->show();
  const QPixmap picture = window->grab();
  // A pixmap's width is in device pixels, so this figure holds at a display scale of 1.
  EXPECT_EQ(picture.width(), 542);
  EXPECT_TRUE(picture.save(QStringLiteral("main_window.png")));
  ProcessingOptions values = ProcessingOptions::ForMissingKeys();
  TParametersForm dialog(values, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.grab().size(), QSize(286, 313));
  // Taken before any page is chosen, so it shows the page the dialog opens on; the two pictures
  // after it select theirs by index.
  EXPECT_TRUE(dialog.grab().save(QStringLiteral("parameters_strings.png")));
  Find<QTabWidget>(dialog, "PageControl")->setCurrentIndex(0);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral("parameters_main.png")));
  Find<QTabWidget>(dialog, "PageControl")->setCurrentIndex(2);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral("parameters_timing.png")));
}

}  // namespace
}  // namespace kestro::ui
