// What the main window keeps between commands, as a plain model: the window binds its
// controls to it, and tests and the command line drive it without a window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "operations/processing_options.hpp"

namespace kestro {

// The masks of the output list (`cbOutExt`), in their order.
inline constexpr std::array<std::string_view, 20> kOutExtMasks = {
    "*.BigBreak", "*.bottom", "*.conv", "*.corr",   "*.DiaBreak", "*.DiaFix", "*.double",
    "*.extend",   "*.fix",    "*.full", "*.len",    "*.log",      "*.out",    "*.remove",
    "*.replace",  "*.sym",    "*.tag",  "*.tagfix", "*.time",     "*.wrong"};

// The masks of directory mode (`cbSubExt`).
inline constexpr std::array<std::string_view, 5> kSubExtMasks = {"*.txt", "*.tx", "*.srt", "*.vtt",
                                                                 "*.ass"};

struct WindowPosition {
  int top = 0;
  int left = 0;
};

struct ShellState {
  std::string fileField;              // edOpenFile: a file path, or a folder mask in directory mode
  std::string outFileName;            // OutFileName: the output path of the last accepted path
  std::string currentExtension;       // CurrentExtension
  std::string lastDir;                // LastDir: the folder of the last file opened
  std::string programDir;             // ProgramDir: the program's folder, ending with a separator
  bool directoryMode = false;         // cbDirectoryMode
  int subExtIndex = -1;               // the selection of cbSubExt, -1 for none
  int outExtIndex = -1;               // the selection of cbOutExt, -1 for none
  bool outFileIndicator = false;      // stOutFile shown
  bool statusIndicatorShown = false;  // stStatusInd shown
  std::string statusIndicatorText;    // stStatusInd's text
  std::string statusText;             // the status bar
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  std::optional<WindowPosition> windowPosition;  // none: the system places the window

  // The texts of the two lists' selections; "" when nothing is selected.
  [[nodiscard]] std::string_view SubExtText() const {
    return subExtIndex >= 0 && subExtIndex < static_cast<int>(kSubExtMasks.size())
               ? kSubExtMasks[static_cast<std::size_t>(subExtIndex)]
               : std::string_view();
  }
  [[nodiscard]] std::string_view OutExtText() const {
    return outExtIndex >= 0 && outExtIndex < static_cast<int>(kOutExtMasks.size())
               ? kOutExtMasks[static_cast<std::size_t>(outExtIndex)]
               : std::string_view();
  }
};

}  // namespace kestro
