/*
 * Fills a ShellState from an INI file and writes it back. Both directions walk the table
 * OptionKeys(), and ReadOption and WriteOption pick the reader or writer by the kind of field a
 * key points to. Loading goes in order of dependence: the options come before the file field,
 * because SaveLastOpenFileString decides whether that field is read, and the out-file indicator
 * comes after the output path it tests. Saving changes a loaded copy of the file and then saves
 * that copy whole, so a failed load must end the save.
 */
#include "shell/settings.hpp"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "operations/frame.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "shell/option_keys.hpp"
#include "shell/output_files.hpp"
#include "shell/settings_location.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kParameters = "Parameters";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kStampPrefix = "Tarnwick v.3.7.12.133 (";

std::string StampLine(double dayCount) {
  return std::string(kStampPrefix) + FormatDayCount(dayCount) + ")";
}

// Sets the one field of `options` that key.field points to; the same field of `missing` is the
// fallback handed to the reader. The variant is tested for a flag, a text and a NamedField, and
// whatever is left is treated as a number, so a further kind of field needs its own branch here
// and in WriteOption.
void ReadOption(const IniFile& file, const OptionKey& key, const ProcessingOptions& missing,
                ProcessingOptions& options) {
  if (const auto* flag = std::get_if<bool ProcessingOptions::*>(&key.field)) {
    options.** flag = file.ReadBool(key.section, key.name, missing.**flag);
  } else if (const auto* text = std::get_if<std::string ProcessingOptions::*>(&key.field)) {
    options.** text = file.ReadString(key.section, key.name, missing.**text);
  } else if (const auto* named = std::get_if<NamedField>(&key.field)) {
    // An unknown name leaves the choice of a missing key.
    if (!named->set(options, file.ReadString(key.section, key.name, named->name(missing)))) {
      named->set(options, named->name(missing));
    }
  } else {
    SetNumberValue(options, key,
                   file.ReadInteger(key.section, key.name, NumberValue(missing, key)));
  }
}

void WriteOption(IniFile& file, const OptionKey& key, const ProcessingOptions& options) {
  if (const auto* flag = std::get_if<bool ProcessingOptions::*>(&key.field)) {
    file.WriteBool(key.section, key.name, options.**flag);
  } else if (const auto* text = std::get_if<std::string ProcessingOptions::*>(&key.field)) {
    file.WriteString(key.section, key.name, options.**text);
  } else if (const auto* named = std::get_if<NamedField>(&key.field)) {
    file.WriteString(key.section, key.name, named->name(options));
  } else {
    file.WriteInteger(key.section, key.name, NumberValue(options, key));
  }
}

}  // namespace

std::string SettingsPath(std::string_view programDir) {
  return JoinPath(programDir, kSettingsFileName);
}

void LoadOptions(const IniFile& file, ProcessingOptions& options) {
  // These fallbacks apply to a file that lacks a key. Without a file LoadSettings returns earlier,
  // and the options keep the values ShellState started with.
  const ProcessingOptions missing = ProcessingOptions::ForMissingKeys();
  for (const OptionKey& key : OptionKeys()) {
    ReadOption(file, key, missing, options);
  }
}

void LoadSettings(ShellState& state, const std::string& path, const WindowMetrics& window) {
  if (!FileExists(path)) return;
  const IniFile file = IniFile::Load(path);
  if (!file.loaded()) return;  // unreadable: everything keeps its value

  state.lastDir = file.ReadString(kSettings, "LastDir", "");
  LoadOptions(file, state.options);
  if (state.options.SaveLastOpenFileString) {
    state.fileField = file.ReadString(kParameters, "LastOpenFileString", "");
    if (!state.fileField.empty()) {
      state.outFileName = OutputPathFor(state.fileField);
      state.currentExtension = ExtractExt(state.fileField);
    }
  }
  UpdateOutFileIndicator(state);

  const int lowest = window.ScreenHeight() - window.WindowHeight();
  WindowPosition position;
  // A screen 1080 high and a window 300 high give a lowest top of 780: a stored 900 becomes 780, a
  // stored 100 stays, and a missing key gives 780.
  position.top = std::min(file.ReadInteger(kWindow, "Top", lowest), lowest);
  position.left = file.ReadInteger(kWindow, "Left", 2);
  state.windowPosition = position;
}

std::string FormatDayCount(double dayCount) {
  char text[64];
  // %g drops trailing zeros, so 45000.5 is written as "45000.5" and 45000.0 as "45000".
  std::snprintf(text, sizeof text, "%.15g", dayCount);
  return text;
}

bool WriteSettingsStamp(const std::string& path, double dayCount) {
  try {
    TextFileWriter writer(path, TextFileWriter::Mode::kCreateNew);
    writer.WriteLine(StampLine(dayCount));
    writer.Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveSettings(const ShellState& state, const std::string& path, WindowPosition position) {
  // A new file is its stamp line and the keys, and appears whole, as the saved file does:
  // never a file holding the stamp alone.
  const bool exists = FileExists(path);
  if (!exists) MakeFolders(FolderOf(path));  // the first save into the configuration folder
  IniFile file = exists ? IniFile::Load(path) : IniFile::FromText(StampLine(LocalDayCount()));
  // Saving after a failed load would replace the user's file with one that has lost its other
  // entries.
  if (exists && !file.loaded()) return false;

  const ProcessingOptions& options = state.options;
  // Section "Parameters" first, then "Settings", then "Window": in a new file the sections
  // follow in the order of their first key.
  for (const OptionKey& key : OptionKeys()) {
    if (key.section != kParameters) continue;
    WriteOption(file, key, options);
    // Written right after its switch so that the two stand together in a new file. With the switch
    // off the key is not touched, and an older value stays in the file.
    if (key.name == "SaveLastOpenFileString" && options.SaveLastOpenFileString) {
      file.WriteString(kParameters, "LastOpenFileString", state.fileField);
    }
  }
  for (const OptionKey& key : OptionKeys()) {
    if (key.section == kSettings) WriteOption(file, key, options);
  }
  file.WriteString(kSettings, "LastDir", state.lastDir);
  file.WriteInteger(kWindow, "Top", position.top);
  file.WriteInteger(kWindow, "Left", position.left);
  return file.Save(path);
}

}  // namespace kestro
