/*
 * Builds a fixed-size dialog of four tabs, lets the user edit a ProcessingOptions through it, and
 * writes the result back on "Close". The constructor creates the controls, connects their signals
 * and then has FormCreate load the options into them and CenterOnScreen place the window.
 * btnCloseClick is the only step that writes to the options, so leaving the dialog in another way
 * keeps them as they were. The dialog holds a reference to the options, not a copy, so they must
 * outlive it. An option added here needs a control, a line in FormCreate and a matching line in
 * btnCloseClick.
 */
#include "shell/ui/parameters_dialog.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <climits>

#include "shell/ui/ui_text.hpp"

namespace kestro::ui {
namespace {

// The parent owns the box and deletes it, so a caller may ignore the returned pointer. `place` is
// relative to the parent.
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption, QRect place,
                    bool checked = false) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  box->setChecked(checked);
  return box;
}

// A radio group: a captioned frame with one button per item, numbered from 0.
QButtonGroup* RadioGroup(QWidget* parent, const char* name, const QString& caption, QRect place,
                         const QStringList& items) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(place);
  // The button group draws nothing; it keeps the buttons exclusive and maps them to numbers. The
  // frame owns it, so both go together.
  auto* group = new QButtonGroup(frame);
  group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Buttons"));
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], frame);
    button->setObjectName(QString::fromLatin1(name) + QString::number(i));
    // The first row starts 15 pixels down to leave room for the caption. Item 2 lies at 15 + 17 *
    // 2 = 49 and ends at 66, within a frame 73 high.
    button->setGeometry(8, 15 + 17 * i, place.width() - 12, 17);
    // The explicit id makes checkedId() return the item's number; without it Qt hands out negative
    // ids of its own, which could not be cast to a mode.
    group->addButton(button, i);
  }
  return group;
}

// Shows item `number`: above the last shows the last, below 0 shows none.
void ShowItem(QButtonGroup* group, int number) {
  // The group must have at least one button, since the last one is looked up by count - 1.
  const int count = static_cast<int>(group->buttons().size());
  if (number < 0) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and restored after it. Afterwards checkedId() gives -1 until the user picks an
    // item.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
      button->setChecked(false);
    group->setExclusive(true);
    return;
  }
  // With three items, number 7 becomes min(7, 2) = 2, the last button.
  group->button(std::min(number, count - 1))->setChecked(true);
}

}  // namespace

// The title bar gets a caption but no close button, as only the title hint is given. Esc still
// rejects the dialog, as in any QDialog, and leaves the options untouched.
TParametersForm::TParametersForm(ProcessingOptions& values, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      values_(values) {
  setObjectName(QStringLiteral("ParametersForm"));
  setWindowTitle(QStringLiteral("Parameters"));
  setFont(DisplayFont());  // the main window's, also when no window opens it
  // The height is the sum of the parts: the Close button starts at 288, just under the 286 pixels
  // of tabs, and is 25 high, which makes 313.
  setFixedSize(286, 313);

  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setGeometry(0, 0, 286, 286);

  // The pages are created without a parent; addTab further down takes them over.
  auto* main = new QWidget();
  main->setObjectName(QStringLiteral("tsParm1"));
  auto* gbParm1 = new QGroupBox(main);
  gbParm1->setObjectName(QStringLiteral("gbParm1"));
  gbParm1->setGeometry(0, 0, 278, 145);
  cbSaveLastOpenFileString_ =
      CheckBox(gbParm1, "cbSaveLastOpenFileString", QStringLiteral("Save Last Open File String"),
               {8, 15, 262, 17});
  CheckBox(gbParm1, "cbSaveLastOpenAddFileString",
           QStringLiteral("--Save Last Open Add File String"), {8, 30, 262, 17});
  CheckBox(gbParm1, "cbOneTickDifferenceNearTimeFrame",
           QStringLiteral("--One Tick Difference Nears Time/Frame (for New)"), {8, 45, 262, 17},
           true);
  CheckBox(gbParm1, "cbCorrectTAGs", QStringLiteral("Correct TAGs"), {8, 60, 262, 17});
  CheckBox(gbParm1, "cbCorrectInsideTAGs", QStringLiteral("Correct Inside TAGs"), {8, 75, 262, 17});
  CheckBox(gbParm1, "cbTAGtoEveryLine", QStringLiteral("TAG to Every Line (for *.sub format)"),
           {8, 90, 262, 17}, true);
  cbWriteLogOnSetLength_ = CheckBox(gbParm1, "cbWriteLogOnSetLength",
                                    QStringLiteral("Write Log On Set Length"), {8, 105, 262, 17});
  CheckBox(gbParm1, "cbAutoSave", QStringLiteral("--Auto Save Subtitle on press Prev/Next buttons"),
           {8, 120, 262, 17}, true);
  auto* lWideLetters = new QLabel(QStringLiteral("Wide Letters:"), main);
  lWideLetters->setObjectName(QStringLiteral("lWideLetters"));
  lWideLetters->move(4, 150);
  edWideLetters_ = new QLineEdit(main);
  edWideLetters_->setObjectName(QStringLiteral("edWideLetters"));
  edWideLetters_->setGeometry(72, 147, 204, 21);
  // The items stand in the numeric order of DelimiterExcludeMode, because the button id is cast
  // straight to it on closing. Reordering them would change the meaning of stored settings.
  rgFixDelimitersMode_ = RadioGroup(
      main, "rgFixDelimitersMode",
      QStringLiteral(" Fix Delimiters mode (with flag 'Use Exclude') "), {0, 184, 278, 73},
      {QStringLiteral("no exclude"),
       QStringLiteral("exclude (without insert Space before Last Symbol)"),
       QStringLiteral("exclude (with insert Space before Last Symbol)")});

  auto* strings = new QWidget();
  strings->setObjectName(QStringLiteral("tsParm2"));
  auto* gbParm3 = new QGroupBox(strings);
  gbParm3->setObjectName(QStringLiteral("gbParm3"));
  gbParm3->setGeometry(0, 0, 278, 220);
  cbCheckFirslLastNumberInSubLine_ = CheckBox(
      gbParm3, "cbCheckFirslLastNumberInSubLine",
      QStringLiteral("Check First && Last Symbol as Number in SubLine"), {8, 15, 265, 17}, true);
  CheckBox(gbParm3, "cbTimeCorrection",
           QStringLiteral("--Time Correction (milliseconds to 3 symbols)"), {8, 30, 265, 17}, true);
  cbCaseCorrection_ =
      CheckBox(gbParm3, "cbCaseCorrection",
               QStringLiteral("Case Correction on press 'Text Correction'"), {8, 45, 265, 17});
  cbCheckSubCntLinesMoreThatTruncCntSymbols_ =
      CheckBox(gbParm3, "cbCheckSubCntLinesMoreThatTruncCntSymbols",
               QStringLiteral("Check Count Lines More That TruncCount Symbols"), {8, 60, 265, 17});
  auto* lDelta = new QLabel(QStringLiteral("Delta Subtitles Number (on Correction):"), gbParm3);
  lDelta->setObjectName(QStringLiteral("lDeltaNumCorrection"));
  lDelta->setGeometry(8, 83, 190, 17);
  // The range also applies to loaded values: a stored 150 shows as 100, and "Close" then writes
  // 100 back.
  seDeltaNumCorrection_ = new SpinEdit(0, 100, gbParm3);
  seDeltaNumCorrection_->setObjectName(QStringLiteral("seDeltaNumCorrection"));
  seDeltaNumCorrection_->setGeometry(200, 80, 50, 22);
  // This and the other starting values set in the constructor last only until FormCreate replaces
  // them, for the controls it loads.
  seDeltaNumCorrection_->setValue(5);
  cbCheckPixelTextWidthMax_ =
      CheckBox(gbParm3, "cbCheckPixelTextWidthMax", QStringLiteral("Check Pixel Text Width Max:"),
               {8, 104, 161, 17});
  // A blank field reads as 50 here, the lower bound, not as 0.
  sePixelTextWidthMax_ = new SpinEdit(50, 500, gbParm3);
  sePixelTextWidthMax_->setObjectName(QStringLiteral("sePixelTextWidthMax"));
  sePixelTextWidthMax_->setGeometry(200, 103, 50, 22);
  sePixelTextWidthMax_->setValue(195);
  cbLineLengthDisbalance_ =
      CheckBox(gbParm3, "cbLineLengthDisbalance", QStringLiteral("Check Lines Length Disbalance:"),
               {8, 128, 190, 17});
  // The range is that of int itself, so a stored value, negative ones included, is shown
  // unchanged.
  seLineLengthDisbalance_ = new SpinEdit(INT_MIN, INT_MAX, gbParm3);
  seLineLengthDisbalance_->setObjectName(QStringLiteral("seLineLengthDisbalance"));
  seLineLengthDisbalance_->setGeometry(200, 126, 50, 22);
  seLineLengthDisbalance_->setValue(5);
  cbDisbalanceExcludeDialog_ = CheckBox(gbParm3, "cbDisbalanceExcludeDialog",
                                        QStringLiteral("Exclude Dialog"), {26, 144, 92, 17});
  // Usable only while the disbalance check is on; cbLineLengthDisbalanceClick keeps the two in
  // step.
  cbDisbalanceExcludeDialog_->setEnabled(false);
  cbChangeYo_ =
      CheckBox(gbParm3, "cbChangeYo", QStringLiteral("Change 'Yo' letter"), {8, 164, 190, 17});
  cbChangeApostroph_ =
      CheckBox(gbParm3, "cbChangeApostroph", QStringLiteral("Change Apostroph"), {8, 182, 190, 17});
  // As with the delimiter modes, the item order has to follow the numbers of LineBreakMode.
  rgBreakMode_ =
      RadioGroup(gbParm3, "rgBreakMode", QStringLiteral(" Break Mode "), {192, 175, 86, 45},
                 {QStringLiteral("no correct"), QStringLiteral("with correct")});
  // Below the group, in the free room of the page, lined up with the spin edits above.
  auto* lFullLength = new QLabel(QStringLiteral("Subtitle Full Length (0 = off)"), strings);
  lFullLength->setObjectName(QStringLiteral("lSubtitleFullLength"));
  lFullLength->setGeometry(8, 227, 190, 17);
  seSubtitleFullLength_ = new SpinEdit(0, 1000, strings);
  seSubtitleFullLength_->setObjectName(QStringLiteral("seSubtitleFullLength"));
  seSubtitleFullLength_->setGeometry(200, 224, 60, 22);  // wide enough to show 1000

  // The timing checks of Test Length, for the subtitle files with times: a page of their
  // own, so no control of the other pages moves.
  auto* timing = new QWidget();
  timing->setObjectName(QStringLiteral("tsTiming"));
  auto* gbTiming = new QGroupBox(QStringLiteral(" Times of SRT, VTT, ASS (Test Length) "), timing);
  gbTiming->setObjectName(QStringLiteral("gbTiming"));
  gbTiming->setGeometry(0, 0, 278, 140);
  // Adds a label and its spin edit as one row, counted from 0, and returns the spin edit. From the
  // name "MinGapMs" come the object names "lMinGapMs" and "seMinGapMs". Rows are 24 pixels apart:
  // row 3 puts its spin edit at 19 + 72 = 91, ending at 113, just above the check box at 116.
  const auto spinRow = [gbTiming](const char* name, const QString& caption, int row, int min,
                                  int max) {
    auto* label = new QLabel(caption, gbTiming);
    label->setObjectName(QStringLiteral("l") + QString::fromLatin1(name));
    label->setGeometry(8, 22 + 24 * row, 190, 17);
    auto* spin = new SpinEdit(min, max, gbTiming);
    spin->setObjectName(QStringLiteral("se") + QString::fromLatin1(name));
    spin->setGeometry(200, 19 + 24 * row, 60, 22);
    return spin;
  };
  seMaxCharsPerSecond_ =
      spinRow("MaxCharsPerSecond", QStringLiteral("Max Symbols per Second (0 = off)"), 0, 0, 100);
  // As 0 is both the lower bound and "off", a blank or non-numeric text in these rows also
  // switches the check off.
  seMinDurationMs_ =
      spinRow("MinDurationMs", QStringLiteral("Min Duration, ms (0 = off)"), 1, 0, 60000);
  seMaxDurationMs_ =
      spinRow("MaxDurationMs", QStringLiteral("Max Duration, ms (0 = off)"), 2, 0, 600000);
  seMinGapMs_ = spinRow("MinGapMs", QStringLiteral("Min Gap, ms (0 = off)"), 3, 0, 10000);
  cbCheckCueOrder_ =
      CheckBox(gbTiming, "cbCheckCueOrder", QStringLiteral("Check Order of Numbers and Times"),
               {8, 116, 262, 17});

  // The rules of Russian typesetting for breaks, spaces and dashes: a page of their own.
  auto* russian = new QWidget();
  russian->setObjectName(QStringLiteral("tsRussian"));
  auto* gbRussian = new QGroupBox(QStringLiteral(" Russian Text "), russian);
  gbRussian->setObjectName(QStringLiteral("gbRussian"));
  gbRussian->setGeometry(0, 0, 278, 64);
  cbRussianTypography_ = CheckBox(gbRussian, "cbRussianTypography",
                                  QStringLiteral("Russian Typography Rules"), {8, 19, 262, 17});
  cbRestoreYo_ =
      CheckBox(gbRussian, "cbRestoreYo", QStringLiteral("Restore 'Yo' letter (Text Correction)"),
               {8, 39, 262, 17});
  // Restoring ё and taking it out exclude each other: checking one clears the other.
  connect(cbRestoreYo_, &QCheckBox::clicked, this, [this](bool checked) {
    // clicked is emitted for the user's clicks but not for setChecked, so clearing the other box
    // does not call its handler in turn. Unchecking one leaves the other alone, so both may be
    // off.
    if (checked) cbChangeYo_->setChecked(false);
  });
  connect(cbChangeYo_, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) cbRestoreYo_->setChecked(false);
  });

  pageControl_->addTab(main, QStringLiteral("Main"));
  pageControl_->addTab(strings, QStringLiteral("String && Length"));  // "&&" shows one "&"
  pageControl_->addTab(timing, QStringLiteral("Timing"));
  pageControl_->addTab(russian, QStringLiteral("Russian"));
  // The dialog opens on this page, not on the first tab.
  pageControl_->setCurrentWidget(strings);

  auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(68, 288, 150, 25);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // These handlers do not run when FormCreate sets the boxes, which is why it calls
  // cbLineLengthDisbalanceClick itself.
  for (QCheckBox* box : {cbLineLengthDisbalance_, cbChangeYo_, cbChangeApostroph_}) {
    connect(box, &QCheckBox::clicked, this, [this] { cbLineLengthDisbalanceClick(); });
  }
  // Has to follow the creation of every control, since FormCreate uses the member pointers without
  // checking them.
  FormCreate();
  CenterOnScreen();
}

void TParametersForm::CenterOnScreen() {
  // The parent may be a widget inside a window; window() gives the top-level one, whose screen and
  // frame count here.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
  // Without a screen the position is left to the window system.
  if (screen == nullptr) return;
  // The window system frames the dialog only once it is shown; until then the frame of the
  // window that opens it stands in for the dialog's own.
  QMargins frame;
  if (owner != nullptr && owner->isVisible()) {
    const QRect outer = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // Both rectangles count right and bottom the same way, so the differences are the exact border
    // widths. With no visible owner the margins stay 0.
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
  }
  // With borders of 8 and a title bar of 30 pixels, 286 x 313 grows to 302 x 351. In a free area
  // of 1920 x 1040 at the origin the dialog then goes to x = 809, y = 344.
  const QSize framed = size().grownBy(frame);
  // The available area leaves out task bars, and on a second screen it need not start at 0, so its
  // origin is added below.
  const QRect room = screen->availableGeometry();
  // A window's position is its frame's.
  move(room.x() + (room.width() - framed.width()) / 2,
       room.y() + (room.height() - framed.height()) / 2);
}

// Copies the options into the controls; btnCloseClick is its counterpart.
void TParametersForm::FormCreate() {
  const ProcessingOptions& v = values_;
  cbSaveLastOpenFileString_->setChecked(v.SaveLastOpenFileString);
  cbWriteLogOnSetLength_->setChecked(v.WriteLogOnSetLength);
  edWideLetters_->setText(FromWin1251(v.WideLetters));
  cbCheckFirslLastNumberInSubLine_->setChecked(v.CheckFirslLastNumberInSubLine);
  cbCaseCorrection_->setChecked(v.CaseCorrection);
  cbCheckSubCntLinesMoreThatTruncCntSymbols_->setChecked(v.CheckSubCntLinesMoreThatTruncCntSymbols);
  seDeltaNumCorrection_->setValue(v.DeltaNumCorrection);
  cbCheckPixelTextWidthMax_->setChecked(v.CheckPixelTextWidthMax);
  sePixelTextWidthMax_->setValue(v.PixelTextWidthMax);
  cbLineLengthDisbalance_->setChecked(v.CheckLineLengthDisbalance);
  seLineLengthDisbalance_->setValue(v.LineLengthDisbalance);
  // Reads the check box set two lines above, so it must come after it.
  cbLineLengthDisbalanceClick();
  // A disabled box still takes a check mark, so the stored choice shows greyed and is not lost.
  cbDisbalanceExcludeDialog_->setChecked(v.DisbalanceExcludeDialog);
  seSubtitleFullLength_->setValue(v.SubtitleFullLength);
  // The items are numbered as the settings keep the modes.
  ShowItem(rgBreakMode_, static_cast<int>(v.BreakMode));
  // A mode beyond the items shows as the last one, and "Close" then stores that one.
  ShowItem(rgFixDelimitersMode_, static_cast<int>(v.FixDelimitersMode));
  cbChangeYo_->setChecked(v.ChangeYo);
  cbChangeApostroph_->setChecked(v.ChangeApostroph);
  seMaxCharsPerSecond_->setValue(v.MaxCharsPerSecond);
  seMinDurationMs_->setValue(v.MinDurationMs);
  seMaxDurationMs_->setValue(v.MaxDurationMs);
  seMinGapMs_->setValue(v.MinGapMs);
  cbCheckCueOrder_->setChecked(v.CheckCueOrder);
  cbRussianTypography_->setChecked(v.RussianTypography);
  // When both are set, ChangeYo wins and "Close" stores RestoreYo as false. The click handlers
  // cannot settle this, as setChecked does not trigger them.
  cbRestoreYo_->setChecked(v.RestoreYo && !v.ChangeYo);  // a settings file may hold both
}

void TParametersForm::btnCloseClick() {
  ProcessingOptions& v = values_;
  v.SaveLastOpenFileString = cbSaveLastOpenFileString_->isChecked();
  v.WriteLogOnSetLength = cbWriteLogOnSetLength_->isChecked();
  // The options keep these letters as Windows-1251 bytes, so a character outside that code page is
  // stored as "?".
  v.WideLetters = ToWin1251(edWideLetters_->text());
  v.CheckFirslLastNumberInSubLine = cbCheckFirslLastNumberInSubLine_->isChecked();
  v.CaseCorrection = cbCaseCorrection_->isChecked();
  v.CheckSubCntLinesMoreThatTruncCntSymbols =
      cbCheckSubCntLinesMoreThatTruncCntSymbols_->isChecked();
  // Commit() reads the text as typed and brings it into range: "250" gives 100 here and "abc"
  // gives 0.
  v.DeltaNumCorrection = seDeltaNumCorrection_->Commit();
  v.CheckPixelTextWidthMax = cbCheckPixelTextWidthMax_->isChecked();
  v.PixelTextWidthMax = sePixelTextWidthMax_->Commit();
  v.CheckLineLengthDisbalance = cbLineLengthDisbalance_->isChecked();
  v.LineLengthDisbalance = seLineLengthDisbalance_->Commit();
  // Saved even while the box is disabled, so the choice returns when the disbalance check is
  // switched on again.
  v.DisbalanceExcludeDialog = cbDisbalanceExcludeDialog_->isChecked();
  v.SubtitleFullLength = seSubtitleFullLength_->Commit();
  // If no item is checked, checkedId() is -1 and that number is stored as the mode.
  v.BreakMode = static_cast<LineBreakMode>(rgBreakMode_->checkedId());
  v.FixDelimitersMode = static_cast<DelimiterExcludeMode>(rgFixDelimitersMode_->checkedId());
  v.ChangeYo = cbChangeYo_->isChecked();
  v.ChangeApostroph = cbChangeApostroph_->isChecked();
  v.MaxCharsPerSecond = seMaxCharsPerSecond_->Commit();
  v.MinDurationMs = seMinDurationMs_->Commit();
  v.MaxDurationMs = seMaxDurationMs_->Commit();
  v.MinGapMs = seMinGapMs_->Commit();
  v.CheckCueOrder = cbCheckCueOrder_->isChecked();
  v.RussianTypography = cbRussianTypography_->isChecked();
  v.RestoreYo = cbRestoreYo_->isChecked();
  // Comes last, so the options are complete when the dialog reports that it was accepted.
  accept();
}

// Changes only whether the box can be used; its check mark stays.
void TParametersForm::cbLineLengthDisbalanceClick() {
  cbDisbalanceExcludeDialog_->setEnabled(cbLineLengthDisbalance_->isChecked());
}

}  // namespace kestro::ui
