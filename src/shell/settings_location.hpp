// Where the settings file lives. A program run from its build folder or from a portable
// folder keeps "KestroSet.ini" beside itself; an installed program cannot write there, so it
// keeps the file in the user's configuration folder, as XDG asks.
#pragma once

#include <string>
#include <string_view>

namespace kestro {

// The folder, beside the program's own, that an install puts in place and a build or
// portable folder lacks: /usr/bin/kestro has /usr/share/kestro/.
inline constexpr std::string_view kInstalledDataFolder = "../share/kestro";

// The folder the settings of an installed program go in, inside the configuration folder.
inline constexpr std::string_view kConfigSubfolder = "kestro";

// Whether the program in `programDir` is installed: its data folder exists.
[[nodiscard]] bool IsInstalledProgram(std::string_view programDir);

// The user's configuration folder by the XDG rule: $XDG_CONFIG_HOME when it is an absolute
// path, else $HOME/.config; "" when neither is set. The window asks Qt for the same folder.
[[nodiscard]] std::string UserConfigFolder();

// The folder that holds the settings file of the program in `programDir`: `programDir`
// itself, or for an installed program `configFolder`/kestro/ (programDir again when
// `configFolder` is ""). Ends with the path separator.
//   SettingsFolder("/usr/bin/", "/home/ann/.config") == "/home/ann/.config/kestro/"
[[nodiscard]] std::string SettingsFolder(std::string_view programDir,
                                         std::string_view configFolder);

// Creates `folder` and the folders above it that are missing, private to the user as XDG
// asks for configuration folders. False when it is still no folder afterwards.
bool MakeFolders(std::string_view folder);

}  // namespace kestro
