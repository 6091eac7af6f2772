#include "shell/ui/main_window.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>

#include "measure/text_width.hpp"
#include "platform/file_system.hpp"
#include "shell/program_data.hpp"
#include "shell/settings_location.hpp"
#include "shell/ui/parameters_dialog.hpp"
#include "shell/ui/ui_text.hpp"
#include "text/strings.hpp"

namespace kestro::ui {
namespace {

constexpr int kClientWidth = 542;
constexpr int kClientHeight = 214;
constexpr int kStatusBarHeight = 19;
constexpr int kYieldIntervalMs = 30;
// Smaller totals, below 1048576, run without a progress bar.
constexpr std::uint64_t kProgressFromBytes = std::uint64_t{1} << 20;

// The window's names and captions are ASCII.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns the widget with its own type, so that creating, naming and placing a control fit in one
// expression whose result goes straight into a typed member.
template <typename Widget>
Widget* Place(Widget* widget, std::string_view name, QRect place) {
  widget->setObjectName(Latin1(name));
  widget->setGeometry(place);
  return widget;
}

QPushButton* Button(QWidget* parent, std::string_view name, std::string_view caption, QRect place) {
  auto* button = Place(new QPushButton(Latin1(caption), parent), name, place);
  button->setAutoDefault(false);
  return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, QRect place) {
  return Place(new QCheckBox(QString::fromLatin1(caption), parent), name, place);
}

// No layout manages these labels, so each is sized to its caption here; otherwise it would keep a
// default size that need not fit the text.
QLabel* Label(QWidget* parent, const char* name, const char* caption, QPoint at) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(at);
  label->adjustSize();
  return label;
}

// Starts hidden; ShowState, and for the status indicator also Yield, shows it according to the
// flags in state_.
QLabel* Indicator(QWidget* parent, const char* name, const char* caption, QRect place,
                  const char* ground) {
  auto* label = Place(new QLabel(QString::fromLatin1(caption), parent), name, place);
  label->setTextFormat(Qt::PlainText);  // shows "&" as it is
  label->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(ground)));
  label->hide();
  return label;
}

QAction* Item(QMenu* menu, std::string_view name, std::string_view caption) {
  QAction* action = menu->addAction(Latin1(caption));
  action->setObjectName(Latin1(name));
  return action;
}

// The menu converts from win1251 to each of these and back, in this order.
constexpr std::string_view kMenuPages[] = {"iso-8859-5", "cp866", "koi8-r", "mac", "utf8"};

// "&" marks the letter of an item; "&&" shows one "&".
QString MenuCaption(const char* caption) {
  return QString::fromLatin1(caption);
}

// The settings file of the program in `programDir`; Qt names the user's configuration folder.
std::string SettingsFileOf(const std::string& programDir) {
  // encodeName turns Qt's text into the byte form that file names have on this system, which is
  // what the path functions take.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return SettingsPath(SettingsFolder(programDir, QFile::encodeName(config).toStdString()));
}

}  // namespace

TMainForm::TMainForm(std::string programDir) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(DisplayFont());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenu();
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->setFixedHeight(kStatusBarHeight);
  statusBar()->setSizeGripEnabled(false);
  progress_ = new QProgressBar(statusBar());
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setRange(0, 1000);
  progress_->setFixedSize(160, 14);
  progress_->setTextVisible(false);
  statusBar()->addPermanentWidget(progress_);
  progress_->hide();
  stEncoding_ = new QLabel(statusBar());
  stEncoding_->setObjectName(QStringLiteral("stEncoding"));
  statusBar()->addPermanentWidget(stEncoding_);
  // Shown only while a command runs, in the status bar, so no control of the window moves.
  btnStop_ = new QToolButton(statusBar());
  btnStop_->setObjectName(QStringLiteral("btnStop"));
  btnStop_->setText(QStringLiteral("Stop (Esc)"));
  btnStop_->setAutoRaise(true);
  btnStop_->setFixedHeight(kStatusBarHeight - 2);
  statusBar()->addPermanentWidget(btnStop_);
  btnStop_->hide();
  connect(btnStop_, &QToolButton::clicked, this, [this] { RequestStop(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName(QStringLiteral("StopShortcut"));
  connect(escape, &QShortcut::activated, this, [this] { RequestStop(); });
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  // A file dropped anywhere opens as a drop on the window does: no field takes a dropped
  // address as text, so every drop reaches the window.
  for (QWidget* child : findChildren<QWidget*>())
    child->setAcceptDrops(false);
  setAcceptDrops(true);

  state_.programDir = programDir.empty() ? ProgramFolder() : std::move(programDir);
  state_.options.MeasureTextWidth = MakeTextWidthMeasure();
  state_.options.LoadYoDictionary =
      YoDictionaryAt(ProgramDataPath(state_.programDir, kYoTableName));
  state_.options.LoadSpelling = SpellingDictionariesWith(
      JoinPath(FolderOf(SettingsFileOf(state_.programDir)), kUserWordsName));
  sinceYield_.start();
  FormCreate();
}

// Covers a window destroyed without an accepted close. The controls are still alive in this body,
// since Qt deletes child widgets later, in the base class destructor, so FormDestroy can still
// read them.
TMainForm::~TMainForm() {
  if (!saved_) FormDestroy();
}

// Places each control by hand inside its group box, with coordinates relative to that box. Buttons
// that start a command take their name and caption from the command table, so only their position
// is given here.
void TMainForm::BuildControls(QWidget* client) {
  auto* gbOpenFiles = Place(new QGroupBox(QStringLiteral(" Open Files "), client), "gbOpenFiles",
                            {0, 0, kClientWidth, 50});
  Label(gbOpenFiles, "lOpenFile", "file:", {13, 22});
  edOpenFile_ = Place(new QLineEdit(gbOpenFiles), "edOpenFile", {32, 18, 474, 21});
  edOpenFile_->installEventFilter(this);
  sbOpen_ = Place(new QToolButton(gbOpenFiles), "sbOpen", {510, 17, 22, 22});
  sbOpen_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  sbOpen_->setFocusPolicy(Qt::NoFocus);
  stStatusInd_ = Indicator(gbOpenFiles, "stStatusInd", "", {319, 20, 185, 17}, "lime");

  auto* gbMode = Place(new QGroupBox(client), "gbMode", {0, 50, kClientWidth, 34});
  cbDirectoryMode_ = CheckBox(gbMode, "cbDirectoryMode", "Directory Mode", {8, 11, 98, 17});
  cbSubExt_ = Place(new QComboBox(gbMode), "cbSubExt", {106, 9, 50, 21});
  for (const std::string_view mask : kSubExtMasks)
    cbSubExt_->addItem(FromPath(mask));
  // The items stand in the order of the mask array, so the list's index can be stored in state_ as
  // it is, and -1 means no selection on both sides.
  cbSubExt_->setCurrentIndex(-1);
  cbSubExt_->setEnabled(false);
  btnAllInOne_ = CommandButton(gbMode, ShellCommand::kAllInOne, {174, 8, 120, 22});
  btnRenameFile_ = CommandButton(gbMode, ShellCommand::kRenameOut, {308, 8, 96, 22});
  stOutFile_ = Indicator(gbMode, "stOutFile", "out-File", {360, 12, 38, 17}, "aqua");
  // The indicator covers part of the rename button: it spans 360 to 398 across, inside the
  // button's 308 to 404, and has to lie on top to be seen.
  stOutFile_->raise();
  btnDeleteFile_ = CommandButton(gbMode, ShellCommand::kDelete, {404, 8, 68, 22});
  cbOutExt_ = Place(new QComboBox(gbMode), "cbOutExt", {474, 9, 62, 21});
  for (const std::string_view mask : kOutExtMasks)
    cbOutExt_->addItem(FromPath(mask));
  cbOutExt_->setCurrentIndex(-1);

  auto* gbTextLength = Place(new QGroupBox(QStringLiteral(" Text Length "), client), "gbTextLength",
                             {0, 84, 385, 111});
  cbLineAddSpaceAfterDelimiters_ = CheckBox(gbTextLength, "cbLineAddSpaceAfterDelimiters",
                                            "Add Space After Symbols (to1line):", {6, 15, 192, 17});
  edDelimiters_ = Place(new QLineEdit(QStringLiteral(",!?)]"), gbTextLength), "edDelimiters",
                        {192, 13, 44, 21});
  btnTextToOneLine_ = CommandButton(gbTextLength, ShellCommand::kToOneLine, {242, 13, 134, 22});
  cbFirstNumber_ =
      CheckBox(gbTextLength, "cbFirstNumber", "Keep First Number in Paragraph", {6, 30, 179, 17});
  cbFromTextEnd_ =
      CheckBox(gbTextLength, "cbFromTextEnd", "Cut from End of Text", {242, 39, 132, 17});
  cbLineAnalySym_ =
      CheckBox(gbTextLength, "cbLineAnalySym", "Analys Wide Letters", {6, 45, 140, 17});
  lSubLineCount_ = Label(gbTextLength, "lSubLineCount", "lines:", {154, 45});
  Label(gbTextLength, "lSubLineLength", "length:", {195, 45});
  cbLineCutEqual_ =
      CheckBox(gbTextLength, "cbLineCutEqual", "Cut Equal for count lines:", {6, 60, 140, 17});
  sedSubLineCount_ = Place(new SpinEdit(1, 7, gbTextLength), "sedSubLineCount", {148, 59, 40, 22});
  // The values given to fields and spin edits while building are only starting values; ShowState
  // replaces them from state_.options at the end of construction.
  sedSubLineCount_->setValue(1);
  sedSubLineLength_ =
      Place(new SpinEdit(1, 100, gbTextLength), "sedSubLineLength", {192, 59, 44, 22});
  sedSubLineLength_->setValue(56);
  btnTextLineCut_ = CommandButton(gbTextLength, ShellCommand::kSetLength, {242, 59, 134, 22});
  cbLineReCut_ = CheckBox(gbTextLength, "cbLineReCut", "ReCut", {6, 80, 50, 17});
  seDeltaSym_ = Place(new SpinEdit(0, 10, gbTextLength), "seDeltaSym", {60, 78, 36, 22});
  seDeltaSym_->setValue(0);
  Label(gbTextLength, "CheckTextWidth", "+++", {100, 80})->hide();
  cbTAGtest_ = CheckBox(gbTextLength, "cbTAGtest", "TAG", {242, 84, 44, 17});
  btnTextLineTest_ = CommandButton(gbTextLength, ShellCommand::kTestLength, {286, 82, 90, 22});

  auto* gbTextFix = Place(new QGroupBox(QStringLiteral(" Text Fix "), client), "gbTextFix",
                          {kClientWidth - 144, 84, 144, 111});
  btnSubtitlesCorrection_ = CommandButton(gbTextFix, ShellCommand::kCorrection, {6, 15, 100, 22});
  btnTextDelimitersFix_ = CommandButton(gbTextFix, ShellCommand::kFixDelimiters, {6, 59, 86, 22});
  edDelimitersFix_ =
      Place(new QLineEdit(QStringLiteral(",!?)]"), gbTextFix), "edDelimitersFix", {96, 59, 40, 21});
  cbUseExclude_ = CheckBox(gbTextFix, "cbUseExclude", "Use  Exclude:", {6, 85, 88, 17});
  edExcludeFix_ =
      Place(new QLineEdit(QStringLiteral("<,!?)]"), gbTextFix), "edExcludeFix", {96, 82, 40, 21});

  connect(sbOpen_, &QToolButton::clicked, this, [this] { sbOpenClick(); });
  // clicked is sent for the user's action but not for setChecked, so ShowState can set these boxes
  // without running their handlers.
  connect(cbDirectoryMode_, &QCheckBox::clicked, this, [this] { cbDirectoryModeClick(); });
  connect(cbLineCutEqual_, &QCheckBox::clicked, this, [this] { ApplyEnablingRule(true); });
  connect(cbLineReCut_, &QCheckBox::clicked, this, [this] { ApplyEnablingRule(false); });
}

// Ties a button to its row in the command table. The command is captured by value, because the
// click comes long after this call has returned.
QPushButton* TMainForm::CommandButton(QWidget* parent, ShellCommand command, QRect place) {
  const CommandRow& row = CommandRowOf(command);
  QPushButton* button = Button(parent, row.control, row.caption, place);
  connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
  return button;
}

void TMainForm::CommandItem(QMenu* menu, ShellCommand command) {
  const CommandRow& row = CommandRowOf(command);
  connect(Item(menu, row.control, row.caption), &QAction::triggered, this,
          [this, command] { RunCommand(command); });
}

// Adds one direction of a code-page conversion. The object name joins the two tags around a "2",
// so tags A and B give "mnA2B". The conversion code is worked out once, here, and is 0 when
// ConversionBetween has none for the pair.
void TMainForm::ConversionItem(QMenu* menu, const TextPage& from, const TextPage& to) {
  const std::string name = "mn" + std::string(from.tag) + "2" + std::string(to.tag);
  const std::string caption = std::string(from.caption) + " --> " + std::string(to.caption);
  const ConversionType conversion = ConversionBetween(from, to).value_or(0);
  connect(Item(menu, name, caption), &QAction::triggered, this,
          [this, conversion] { RunCommand(ShellCommand::kConvert, conversion); });
}

void TMainForm::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(MenuCaption("File"));
  file->setObjectName(QStringLiteral("mnFile"));
  QAction* open = Item(file, "mnOpenFile", "Open File...");
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  connect(open, &QAction::triggered, this, [this] { sbOpenClick(); });
  QAction* rename = Item(file, "mnRenameFile", "Rename File");
  rename->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  connect(rename, &QAction::triggered, this, [this] { RunCommand(ShellCommand::kRenameOut); });
  file->addSeparator();
  connect(Item(file, "mnExit", "Exit"), &QAction::triggered, this, &QWidget::close);

  QMenu* focus = bar->addMenu(MenuCaption("Focus"));
  focus->setObjectName(QStringLiteral("mnFocus"));
  for (int i = 1; i <= 4; ++i)
    focus->addAction(QStringLiteral("Focus %1").arg(i));
  focus->menuAction()->setVisible(false);
  focus->menuAction()->setEnabled(false);

  QMenu* convert = bar->addMenu(MenuCaption("Convertation Text in File"));
  convert->setObjectName(QStringLiteral("mnConvertation"));
  for (const char* caption :
       {"text to lower case", "Text To Begin From Upper Letter (Any Word)",
        "Text to begin from upper letter of string", "Normalize text string"}) {
    convert->addAction(QString::fromLatin1(caption));
  }
  QAction* hidden = convert->addAction(
      QStringLiteral("[x] Text to begin from upper letter of string after dot 2"));
  hidden->setVisible(false);
  hidden->setEnabled(false);
  convert->addAction(QStringLiteral("Text to sWITCH cASE"));
  convert->addAction(QStringLiteral("Up Case (Text In Brackets)"));
  convert->addSeparator();
  const TextPage& win1251 = *FindTextPage("win1251");
  for (const std::string_view page : kMenuPages)
    ConversionItem(convert, win1251, *FindTextPage(page));
  convert->addSeparator();
  for (const std::string_view page : kMenuPages)
    ConversionItem(convert, *FindTextPage(page), win1251);
  convert->addSeparator();
  CommandItem(convert, ShellCommand::kUnixToDos);
  CommandItem(convert, ShellCommand::kHtmlSpaceFix);
  convert->addAction(QStringLiteral("[Code Test]"));
  // Below the rest, which keep their places: checked, the code-page conversions above carry
  // every character both pages have; unchecked, the 64 letters alone.
  convert->addSeparator();
  mnAllCharacters_ = Item(convert, "mnAllCharacters", "All Characters");
  mnAllCharacters_->setCheckable(true);
  connect(mnAllCharacters_, &QAction::triggered, this,
          [this](bool checked) { state_.options.ConvertAllCharacters = checked; });
  convert->addSeparator();
  CommandItem(convert, ShellCommand::kSpellCheck);

  QMenu* settings = bar->addMenu(MenuCaption("Settings"));
  settings->setObjectName(QStringLiteral("mnSettings"));
  connect(Item(settings, "mnParameters", "Parameters..."), &QAction::triggered, this,
          [this] { mnParametersClick(); });
  settings->addAction(QStringLiteral("Parts && Tails..."));
  // The encoding of the inputs: told from each file, or the one chosen.
  QMenu* encodings = settings->addMenu(QStringLiteral("Input Encoding"));
  encodings->setObjectName(QStringLiteral("mnEncoding"));
  auto* group = new QActionGroup(encodings);
  for (int i = 0; i < kEncodingChoiceCount; ++i) {
    const auto choice = static_cast<EncodingChoice>(i);
    QAction* item = encodings->addAction(Latin1(EncodingChoiceCaption(choice)));
    item->setObjectName(QStringLiteral("mnEncoding_") + Latin1(EncodingChoiceName(choice)));
    item->setCheckable(true);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, choice] { state_.options.Encoding = choice; });
    encodingItems_.push_back(item);
  }

  QMenu* help = bar->addMenu(MenuCaption("&?"));
  help->setObjectName(QStringLiteral("mnHelp"));
  help->addAction(QStringLiteral("About..."));
}

// The order matters: settings go into state_, ShowState puts them into the controls, and the
// enabling rule then reads the check marks ShowState has set. Without a stored position the window
// is not moved and the system places it.
void TMainForm::FormCreate() {
  LoadSettings(state_, SettingsFileOf(state_.programDir), *this);
  ShowState();
  if (state_.windowPosition) move(state_.windowPosition->left, state_.windowPosition->top);
  ApplyEnablingRule(true);
}

void TMainForm::FormActivate() {
  stOutFile_->setFixedHeight(15);
}

// Saves the settings. saved_ is set first, so the close and the destructor that follows it do not
// both write the file. Reading the controls picks up edits made since the last command.
void TMainForm::FormDestroy() {
  saved_ = true;
  ReadControls();
  // WindowPosition is top, then left, hence y() before x(). Both include the window frame, as
  // move() expects when the position is restored.
  SaveSettings(state_, SettingsFileOf(state_.programDir), {y(), x()});
}

// Reads the controls first, so a caller sees what is on screen now and not what the last command
// left.
const ShellState& TMainForm::State() {
  ReadControls();
  return state_;
}

// The counterpart of ShowState for what the user can edit in the window itself. Paths and masks
// pass through ToPath, while the delimiter texts are stored as win1251 bytes. The output path, the
// indicators and the menu's options are left alone: they are set in state_ directly, and no
// control here holds a newer value.
void TMainForm::ReadControls() {
  state_.fileField = ToPath(edOpenFile_->text());
  state_.directoryMode = cbDirectoryMode_->isChecked();
  state_.subExtIndex = cbSubExt_->currentIndex();
  state_.outExtIndex = cbOutExt_->currentIndex();
  ProcessingOptions& o = state_.options;
  o.cbLineAddSpaceAfterDelimiters = cbLineAddSpaceAfterDelimiters_->isChecked();
  o.edDelimiters = ToWin1251(edDelimiters_->text());
  o.cbFirstNumber = cbFirstNumber_->isChecked();
  o.cbLineAnalySym = cbLineAnalySym_->isChecked();
  // Commit gives the number to store from the spin edit, including text typed but not yet taken
  // over.
  o.sedSubLineLength = sedSubLineLength_->Commit();
  o.cbLineCutEqual = cbLineCutEqual_->isChecked();
  o.sedSubLineCount = sedSubLineCount_->Commit();
  o.cbLineReCut = cbLineReCut_->isChecked();
  o.seDeltaSym = seDeltaSym_->Commit();
  o.cbFromTextEnd = cbFromTextEnd_->isChecked();
  o.cbTAGtest = cbTAGtest_->isChecked();
  o.edDelimitersFix = ToWin1251(edDelimitersFix_->text());
  o.cbUseExclude = cbUseExclude_->isChecked();
  o.edExcludeFix = ToWin1251(edExcludeFix_->text());
}

// Writes state_ into the controls, overwriting what they show. An edit not yet read by
// ReadControls would be lost, so callers read first, as RunGuarded and cbDirectoryModeClick do.
void TMainForm::ShowState() {
  edOpenFile_->setText(FromPath(state_.fileField));
  cbDirectoryMode_->setChecked(state_.directoryMode);
  cbSubExt_->setEnabled(state_.directoryMode);
  cbSubExt_->setCurrentIndex(state_.subExtIndex);
  cbOutExt_->setCurrentIndex(state_.outExtIndex);
  stOutFile_->setVisible(state_.outFileIndicator);
  stStatusInd_->setText(FromPath(state_.statusIndicatorText));
  stStatusInd_->setVisible(state_.statusIndicatorShown);
  const ProcessingOptions& o = state_.options;
  cbLineAddSpaceAfterDelimiters_->setChecked(o.cbLineAddSpaceAfterDelimiters);
  edDelimiters_->setText(FromWin1251(o.edDelimiters));
  cbFirstNumber_->setChecked(o.cbFirstNumber);
  cbLineAnalySym_->setChecked(o.cbLineAnalySym);
  sedSubLineLength_->setValue(o.sedSubLineLength);
  cbLineCutEqual_->setChecked(o.cbLineCutEqual);
  sedSubLineCount_->setValue(o.sedSubLineCount);
  cbLineReCut_->setChecked(o.cbLineReCut);
  seDeltaSym_->setValue(o.seDeltaSym);
  cbFromTextEnd_->setChecked(o.cbFromTextEnd);
  cbTAGtest_->setChecked(o.cbTAGtest);
  edDelimitersFix_->setText(FromWin1251(o.edDelimitersFix));
  cbUseExclude_->setChecked(o.cbUseExclude);
  edExcludeFix_->setText(FromWin1251(o.edExcludeFix));
  encodingItems_[static_cast<std::size_t>(o.Encoding)]->setChecked(true);
  mnAllCharacters_->setChecked(o.ConvertAllCharacters);
  // Directory mode shows in italics on the switch and the commands it changes.
  QFont italic = cbDirectoryMode_->font();
  italic.setItalic(state_.directoryMode);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           cbDirectoryMode_, btnAllInOne_, btnRenameFile_, stOutFile_, btnDeleteFile_,
           btnTextToOneLine_, btnTextLineCut_, btnTextLineTest_, btnTextDelimitersFix_}) {
    widget->setFont(italic);
  }
}

// With `cutEqualPart` set, the controls for cutting into equal lines follow cbLineCutEqual_. In
// both cases seDeltaSym_ follows the check mark of cbLineReCut_, so a click on that box needs only
// the second part.
void TMainForm::ApplyEnablingRule(bool cutEqualPart) {
  if (cutEqualPart) {
    const bool equal = cbLineCutEqual_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{cbLineAnalySym_, cbLineReCut_,
                                                           sedSubLineCount_, lSubLineCount_}) {
      widget->setEnabled(equal);
    }
  }
  seDeltaSym_->setEnabled(cbLineReCut_->isChecked());
}

// The frame around each command: read the controls, lock them, run, unlock, show the result. A
// stop and an error are both handled here, so the unlocking below still runs after either of them.
void TMainForm::RunGuarded(const std::function<void()>& command) {
  // A command started while another yields would work on the same files: the controls that
  // start one are disabled for the run, and this guards the ways around them.
  if (running_) return;
  running_ = true;
  // Clears a stop left from an earlier run, which would otherwise end this one at its first Yield
  // that handles events.
  stopRequested_ = false;
  ReadControls();
  ShowRunning(true);
  try {
    command();
  } catch (const OperationStopped&) {
    SetStatusText("Stopped: the unfinished output and log were removed");
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
  // Cleared before close() below, since closeEvent refuses to close while it is set.
  running_ = false;
  ShowRunning(false);
  // The "Stopped" text, or a status set after the last Yield, is still waiting at this point and
  // would not appear otherwise.
  ShowPendingStatus();
  ShowState();
  // A close asked for during the run was ignored then; it is repeated now that nothing is running,
  // and this time the settings are saved.
  if (closeAfterRun_) close();
}

// The stop button sits in the status bar, outside the two disabled parts, so it can be clicked
// during a run.
void TMainForm::ShowRunning(bool running) {
  centralWidget()->setEnabled(!running);
  menuBar()->setEnabled(!running);
  btnStop_->setVisible(running);
}

// Only records the wish; the operation ends when Yield next handles events and finds the flag.
// With no command running, Escape does nothing.
void TMainForm::RequestStop() {
  if (running_) stopRequested_ = true;
}

// Passes this window as the host; RunShellCommand wraps it in a StateHost, so the calls made by
// the operation update state_ as well as the controls.
void TMainForm::RunCommand(ShellCommand command, ConversionType conversion) {
  RunGuarded([this, command, conversion] { RunShellCommand(command, state_, *this, conversion); });
}

// Shared by the file dialog, a drop and the command line. If a command is running, AcceptPath
// returns at once, and the ShowState at the end of that run puts the path from state_ back into
// the field.
void TMainForm::OpenFile(const QString& path) {
  edOpenFile_->setText(path);
  AcceptPath();
}

void TMainForm::AcceptPath() {
  RunGuarded([this] { OpenFilePath(state_, *this); });
}

void TMainForm::sbOpenClick() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open File for Convert"), FromPath(state_.lastDir),
      QStringLiteral("Text Files (*.txt *.tx);;Text Files (*.txt);;"
                     "Subtitle Files (*.txt *.srt *.vtt *.ass *.ssa);;SubRip (*.srt);;"
                     "WebVTT (*.vtt);;ASS/SSA (*.ass *.ssa);;All Files (*)"));
  // An empty path means the dialog was cancelled, and the field keeps its text.
  if (path.isEmpty()) return;
  OpenFile(path);
}

// Reads the field first, so the switch works on the path the user typed last. ShowState then shows
// the resulting mask, enables or disables the extension list and changes the font of the affected
// commands.
void TMainForm::cbDirectoryModeClick() {
  ReadControls();
  SwitchDirectoryMode(state_, cbDirectoryMode_->isChecked());
  ShowState();
}

void TMainForm::mnParametersClick() {
  // Brings the options up to date with the window before the dialog is built from them.
  ReadControls();
  TParametersForm dialog(state_.options, this);
  dialog.exec();
}

// exec() returns only after the box is closed, so an operation that reports a message waits here
// for the user.
void TMainForm::ShowMessage(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), FromPath(text),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  // The busy cursor would hide that the box waits for the user.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  // Override cursors form a stack: this removes the arrow, and during a run the wait cursor below
  // it shows again.
  QApplication::restoreOverrideCursor();
}

// Calls must come in pairs, true and then false, because each true pushes a wait cursor and each
// false pops one. Restarting the timer puts the first event handling at least 30 ms after the
// start.
void TMainForm::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sinceYield_.restart();
    return;
  }
  QApplication::restoreOverrideCursor();
  progress_->hide();
  ShowPendingStatus();
}

// Called by the operation as it advances; most calls return at the first test. After 256 calls, or
// 65536 more in `done`, the clock is read, and events are handled if 30 ms have passed. A `done`
// below the last one, as when a count starts again from 0, reads the clock at once. Throws
// OperationStopped after a stop request, so callers must be ready to unwind from here.
void TMainForm::Yield(std::uint64_t done, std::uint64_t total) {
  // Handling the window's events every few tens of milliseconds keeps it responsive; doing
  // it for every line would cost the operation more than its work, and so would reading
  // the clock for every line: it is read after 256 calls or 64 KiB of input.
  if (++callsSinceClock_ < 256 && done - doneAtClock_ < 65536 && done >= doneAtClock_) return;
  callsSinceClock_ = 0;
  doneAtClock_ = done;
  if (sinceYield_.elapsed() < kYieldIntervalMs) return;
  sinceYield_.restart();
  if (total >= kProgressFromBytes) {
    // The bar runs from 0 to 1000: 3 MiB of 4 MiB gives 750. A `done` beyond the total is held at
    // 1000, and the size test above rules out a total of 0.
    progress_->setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
    progress_->show();
  }
  // Copied from state_ before the events are handled, so that the repaint they cause shows the
  // current indicator.
  stStatusInd_->setText(FromPath(state_.statusIndicatorText));
  stStatusInd_->setVisible(state_.statusIndicatorShown);
  ShowPendingStatus();
  QApplication::processEvents();
  // Tested right after the events, because the stop button, Escape and a close request set the
  // flag while those are handled. The exception passes through the operation up to RunGuarded.
  if (stopRequested_) throw OperationStopped();
}

void TMainForm::SetStatusText(std::string_view text) {
  // Shown when the window next handles its events, not for every line that sets one.
  pendingStatus_.assign(text);
  statusPending_ = true;
}

// Shows the last waiting status text once. Yield calls it during a run, and SetBusy(false) and
// RunGuarded call it at the end, so the final text appears even if no further Yield comes.
void TMainForm::ShowPendingStatus() {
  if (!statusPending_) return;
  statusPending_ = false;
  statusBar()->showMessage(FromWin1251(pendingStatus_));
}

// A mask outside the list gives -1, which clears the selection.
void TMainForm::SelectOutExt(std::string_view mask) {
  cbOutExt_->setCurrentIndex(OutExtIndex(mask));
}

void TMainForm::SetCurrentExtension(std::string_view) {}  // kept by the shell state

void TMainForm::TellEncoding(std::string_view, std::string_view encoding) {
  stEncoding_->setText(Latin1(encoding));
}

// A warning shares the status line, so a later status text takes its place.
void TMainForm::Warn(std::string_view, std::string_view text) {
  SetStatusText(text);
}

// Takes the full height of the primary screen, including space used by panels; 0 when there is no
// screen.
int TMainForm::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().height() : 0;
}

int TMainForm::WindowHeight() const {
  return frameGeometry().height();
}

void TMainForm::changeEvent(QEvent* event) {
  // Qt sends this event both when the window becomes active and when it stops being so; the second
  // test keeps the first case only.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (running_) {  // the command stops first, leaving nothing unfinished; then the window
    closeAfterRun_ = true;
    RequestStop();
    event->ignore();
    return;
  }
  // A second close after the settings were written does not write them again.
  if (!saved_) FormDestroy();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only the first address counts, here and in dropEvent, and it must be a local file; otherwise
  // the drag is not accepted.
  if (event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  OpenFile(urls.front().toLocalFile());
}

// Installed on the file field by BuildControls. Return and the keypad's Enter accept the path, and
// returning true keeps the key from the field; other events go on as usual.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edOpenFile_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AcceptPath();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kestro::ui
