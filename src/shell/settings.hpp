// The settings file "KestroSet.ini" (beside the program, or for an installed program in the
// user's configuration folder: see settings_location.hpp): every option, the last folder,
// the file field (when asked) and the window's position, read once at start and written
// once at exit.
#pragma once

#include <string>
#include <string_view>

#include "shell/ini_file.hpp"
#include "shell/shell_state.hpp"

namespace kestro {

inline constexpr std::string_view kSettingsFileName = "KestroSet.ini";

// What loading needs to know of the window: the primary screen's height and the window's
// outer height as built, in pixels.
class WindowMetrics {
 public:
  virtual ~WindowMetrics() = default;
  [[nodiscard]] virtual int ScreenHeight() const = 0;
  [[nodiscard]] virtual int WindowHeight() const = 0;
};

// The settings folder (SettingsFolder()) joined with the file name.
[[nodiscard]] std::string SettingsPath(std::string_view programDir);

// Reads the settings file at `path` into `state` when it exists: every option (a missing key
// gives its missing-key default, a spin-edit value is brought into its range), LastDir, the
// file field when SaveLastOpenFileString is set (with OutFileName and CurrentExtension),
// the out-file indicator, and the window position (at the bottom left by default, never
// below the bottom of the screen). Without a file nothing changes.
void LoadSettings(ShellState& state, const std::string& path, const WindowMetrics& window);

// The options a settings file gives, as LoadSettings reads them, over `options`.
void LoadOptions(const IniFile& file, ProcessingOptions& options);

// Writes every key into the settings file at `path` (created with its stamp line first when
// missing, and its folder with it), keeping what else it holds. False when nothing could be saved.
bool SaveSettings(const ShellState& state, const std::string& path, WindowPosition position);

// Creates `path` holding only the stamp line with the date and time `dayCount` (days since
// 30 December 1899); false when it cannot.
bool WriteSettingsStamp(const std::string& path, double dayCount);

// The stamp line's date: the shortest decimal form of at most 15 significant digits.
[[nodiscard]] std::string FormatDayCount(double dayCount);

}  // namespace kestro
