// The Parameters dialog: edits the values the main window keeps for it, copying them in on
// opening and back only when "Close" is pressed.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

#include "operations/processing_options.hpp"
#include "shell/ui/spin_edit.hpp"

namespace kestro::ui {

class TParametersForm : public QDialog {
 public:
  // Shows `values` in the controls; "Close" writes the controls back into them.
  TParametersForm(ProcessingOptions& values, QWidget* parent);

 private:
  // Centred on the screen of the window that opens it, not on that window.
  void CenterOnScreen();
  void FormCreate();
  void btnCloseClick();
  void cbLineLengthDisbalanceClick();

  ProcessingOptions& values_;
  QTabWidget* pageControl_ = nullptr;
  QCheckBox* cbSaveLastOpenFileString_ = nullptr;
  QCheckBox* cbWriteLogOnSetLength_ = nullptr;
  QLineEdit* edWideLetters_ = nullptr;
  QButtonGroup* rgFixDelimitersMode_ = nullptr;
  QCheckBox* cbCheckFirslLastNumberInSubLine_ = nullptr;
  QCheckBox* cbCaseCorrection_ = nullptr;
  QCheckBox* cbCheckSubCntLinesMoreThatTruncCntSymbols_ = nullptr;
  SpinEdit* seDeltaNumCorrection_ = nullptr;
  QCheckBox* cbCheckPixelTextWidthMax_ = nullptr;
  SpinEdit* sePixelTextWidthMax_ = nullptr;
  QCheckBox* cbLineLengthDisbalance_ = nullptr;
  SpinEdit* seLineLengthDisbalance_ = nullptr;
  QCheckBox* cbDisbalanceExcludeDialog_ = nullptr;
  SpinEdit* seSubtitleFullLength_ = nullptr;
  QCheckBox* cbChangeYo_ = nullptr;
  QCheckBox* cbRestoreYo_ = nullptr;
  QCheckBox* cbChangeApostroph_ = nullptr;
  QButtonGroup* rgBreakMode_ = nullptr;
  SpinEdit* seMaxCharsPerSecond_ = nullptr;
  SpinEdit* seMinDurationMs_ = nullptr;
  SpinEdit* seMaxDurationMs_ = nullptr;
  SpinEdit* seMinGapMs_ = nullptr;
  QCheckBox* cbCheckCueOrder_ = nullptr;
  QCheckBox* cbRussianTypography_ = nullptr;
};

}  // namespace kestro::ui
