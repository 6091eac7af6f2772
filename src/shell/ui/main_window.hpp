// The main window: the file field, the mode row, the "Text Length" and "Text Fix" groups,
// the menu and the status bar, bound to the shell state, and the operations' host.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "operations/operation_host.hpp"
#include "shell/settings.hpp"
#include "shell/shell_commands.hpp"
#include "shell/shell_state.hpp"
#include "shell/ui/spin_edit.hpp"

namespace kestro::ui {

inline constexpr const char* kApplicationTitle = "Kestro Text Formatter by Dalvenor";

class TMainForm : public QMainWindow, public OperationHost, public WindowMetrics {
 public:
  // `programDir` is the program's folder (by default its own), which holds the settings file
  // unless the program there is installed (SettingsFolder()).
  explicit TMainForm(std::string programDir = {});
  ~TMainForm() override;

  // OperationHost.
  void ShowMessage(std::string_view text) override;
  void SetBusy(bool busy) override;
  void Yield(std::uint64_t done, std::uint64_t total) override;
  void SetStatusText(std::string_view text) override;
  void SelectOutExt(std::string_view mask) override;
  void SetCurrentExtension(std::string_view extension) override;
  void TellEncoding(std::string_view path, std::string_view encoding) override;
  void Warn(std::string_view path, std::string_view text) override;

  // WindowMetrics.
  [[nodiscard]] int ScreenHeight() const override;
  [[nodiscard]] int WindowHeight() const override;

  // Puts `path` in the file field and accepts it, as Enter there does.
  void OpenFile(const QString& path);

  // The state the controls show, read from them as a command would.
  [[nodiscard]] const ShellState& State();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(QWidget* client);
  void BuildMenu();
  // The controls of the table's commands: its caption and name, running its command.
  QPushButton* CommandButton(QWidget* parent, ShellCommand command, QRect place);
  void CommandItem(QMenu* menu, ShellCommand command);
  void ConversionItem(QMenu* menu, const TextPage& from, const TextPage& to);
  void FormCreate();
  void FormActivate();
  void FormDestroy();

  // Runs a command with the controls read into the state first and shown from it after;
  // a file error becomes a message box with the system's text. Commands do not nest.
  void RunGuarded(const std::function<void()>& command);
  void RunCommand(ShellCommand command, ConversionType conversion = 0);
  void ReadControls();
  void ShowState();
  void ApplyEnablingRule(bool cutEqualPart);
  void AcceptPath();
  void sbOpenClick();
  void cbDirectoryModeClick();
  void mnParametersClick();

  void ShowPendingStatus();
  // While a command runs the controls that start one are disabled and Stop is shown.
  void ShowRunning(bool running);
  // Asks the running command to stop at its next yield; nothing when none runs.
  void RequestStop();

  ShellState state_;
  std::string pendingStatus_;
  bool statusPending_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  bool closeAfterRun_ = false;  // the window was closed during a run
  bool saved_ = false;
  QElapsedTimer sinceYield_;
  int callsSinceClock_ = 0;
  std::uint64_t doneAtClock_ = 0;

  QToolButton* btnStop_ = nullptr;
  QLineEdit* edOpenFile_ = nullptr;
  QToolButton* sbOpen_ = nullptr;
  QLabel* stStatusInd_ = nullptr;
  QCheckBox* cbDirectoryMode_ = nullptr;
  QComboBox* cbSubExt_ = nullptr;
  QPushButton* btnAllInOne_ = nullptr;
  QPushButton* btnRenameFile_ = nullptr;
  QLabel* stOutFile_ = nullptr;
  QPushButton* btnDeleteFile_ = nullptr;
  QComboBox* cbOutExt_ = nullptr;
  QCheckBox* cbLineAddSpaceAfterDelimiters_ = nullptr;
  QLineEdit* edDelimiters_ = nullptr;
  QPushButton* btnTextToOneLine_ = nullptr;
  QCheckBox* cbFirstNumber_ = nullptr;
  QCheckBox* cbFromTextEnd_ = nullptr;
  QCheckBox* cbLineAnalySym_ = nullptr;
  QLabel* lSubLineCount_ = nullptr;
  QCheckBox* cbLineCutEqual_ = nullptr;
  SpinEdit* sedSubLineCount_ = nullptr;
  SpinEdit* sedSubLineLength_ = nullptr;
  QPushButton* btnTextLineCut_ = nullptr;
  QCheckBox* cbLineReCut_ = nullptr;
  SpinEdit* seDeltaSym_ = nullptr;
  QCheckBox* cbTAGtest_ = nullptr;
  QPushButton* btnTextLineTest_ = nullptr;
  QPushButton* btnSubtitlesCorrection_ = nullptr;
  QPushButton* btnTextDelimitersFix_ = nullptr;
  QLineEdit* edDelimitersFix_ = nullptr;
  QCheckBox* cbUseExclude_ = nullptr;
  QLineEdit* edExcludeFix_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QAction* mnAllCharacters_ = nullptr;
  QLabel* stEncoding_ = nullptr;         // the encoding the last command read its input in
  std::vector<QAction*> encodingItems_;  // in the order of EncodingChoice
};

}  // namespace kestro::ui
