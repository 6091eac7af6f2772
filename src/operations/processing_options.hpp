// Every option that the subtitle operations read, in one plain record.
//
// The fields carry the names of the main window's controls, or, for the values edited in
// the Parameters dialog, the names of their settings keys. A default-built record holds the
// values of a first run without a settings file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/text_encoding.hpp"
#include "formats/subtitle_format.hpp"
#include "spelling/speller.hpp"
#include "spelling/yo_table.hpp"
#include "text/delimiters.hpp"
#include "text/line_breaking.hpp"

namespace kestro {

// The width in pixels of a Windows-1251 text drawn on one line in the main window's font.
using TextWidthMeasure = std::function<int(std::string_view text)>;

// The ё table, loaded when first asked for; a table that cannot be had is a
// std::runtime_error that says why.
using YoDictionarySource = std::function<const YoDictionary&()>;
[[noreturn]] const YoDictionary& NoYoDictionary();
[[noreturn]] SpellingDictionaries NoSpelling();

struct ProcessingOptions {
  // Shown in the main window.
  bool cbLineAddSpaceAfterDelimiters = false;
  std::string edDelimiters = ",!?)]";
  bool cbFirstNumber = false;
  bool cbLineAnalySym = false;
  int sedSubLineLength = 56;  // 1..100
  bool cbLineCutEqual = false;
  int sedSubLineCount = 1;  // 1..7
  bool cbLineReCut = false;
  int seDeltaSym = 0;  // 0..10
  bool cbFromTextEnd = false;
  bool cbTAGtest = false;
  std::string edDelimitersFix = ",!?)]";
  bool cbUseExclude = false;
  std::string edExcludeFix = "<,!?)]";

  // Kept by the main window for the Parameters dialog.
  // The settings keep both modes as their numbers; a number out of their range is kept as
  // it is, and acts as the first mode.
  LineBreakMode BreakMode = LineBreakMode::kNoCorrection;
  DelimiterExcludeMode FixDelimitersMode = DelimiterExcludeMode::kNoExclude;
  std::string WideLetters;  // empty counts kDefaultWideLetters
  bool CheckPixelTextWidthMax = false;
  int PixelTextWidthMax = 0;
  bool CheckLineLengthDisbalance = false;
  int LineLengthDisbalance = 0;
  bool DisbalanceExcludeDialog = false;
  bool CheckSubCntLinesMoreThatTruncCntSymbols = false;
  bool WriteLogOnSetLength = false;
  bool CaseCorrection = false;
  bool ChangeYo = false;
  bool ChangeApostroph = false;
  int SubtitleFullLength = 0;  // 0..1000, 0 no limit
  bool SaveLastOpenFileString = false;
  bool CheckFirslLastNumberInSubLine = false;  // kept, read by no operation
  int DeltaNumCorrection = 0;                  // kept, read by no operation
  // The encoding of the inputs: told from each file, or the one chosen.
  EncodingChoice Encoding = EncodingChoice::kAuto;
  // The window's conversions between code pages carry every character both pages have,
  // not only the 64 letters.
  bool ConvertAllCharacters = false;
  // The format of the inputs: told by each file's extension, or the one chosen. Not kept in
  // the settings: a choice for one run.
  std::optional<SubtitleFormat> Format;

  // The timing checks of the length test, for files with times (0 turns a check off).
  int MaxCharsPerSecond = 17;  // reading speed
  int MinDurationMs = 833;
  int MaxDurationMs = 7000;
  int MinGapMs = 83;          // between the end of a cue and the start of the next
  bool CheckCueOrder = true;  // numbers out of order, times running backwards

  // Line breaks, spacing and dashes as Russian typesetting has them (the rules are in
  // text/russian_typography.hpp); off keeps every command as it always was.
  bool RussianTypography = false;

  // Text correction puts ё back into the words the ё table restores and logs the ones it
  // only suggests (spelling/yo_restoration.hpp). ChangeYo, which takes ё out, excludes it.
  bool RestoreYo = false;

  // Measures nothing (0) until a front end supplies the real measure.
  TextWidthMeasure MeasureTextWidth = [](std::string_view) { return 0; };
  // The ё table of RestoreYo; none (a std::runtime_error) until a front end supplies the
  // loader of the installed one.
  YoDictionarySource LoadYoDictionary = NoYoDictionary;
  // The dictionaries of Spell Check; none (a std::runtime_error) until a front end supplies
  // the loader of the installed ones.
  SpellingSource LoadSpelling = NoSpelling;

  // Why these options cannot run together ("" when they can): RestoreYo with ChangeYo.
  [[nodiscard]] std::string_view Contradiction() const;

  // The values of a run that finds no settings file.
  [[nodiscard]] static ProcessingOptions WithoutSettingsFile();
  // The values a settings file yields when it lacks every key.
  [[nodiscard]] static ProcessingOptions ForMissingKeys();
};

}  // namespace kestro
