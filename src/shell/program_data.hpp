// The data files that come with the program: where they lie, and the ones it loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operations/processing_options.hpp"

namespace kestro {

// The ё table the build expands from the ё dictionary, and that dictionary's licence.
inline constexpr std::string_view kYoTableName = "kestro-yo.txt";
inline constexpr std::string_view kYoLicenseName = "kestro-yo.LICENSE";

// The user's list of words that the spelling check takes as they are, beside the settings file.
inline constexpr std::string_view kUserWordsName = "KestroWords.txt";

// The data file `name` of the program in `programDir` (ending with a separator): beside the
// program in a build or portable folder, else in the installed data folder
// (kInstalledDataFolder), else beside the program again, for the message that it is missing.
[[nodiscard]] std::string ProgramDataPath(std::string_view programDir, std::string_view name);

// The whole of the file at `path`; a FileError when it cannot be read.
[[nodiscard]] std::string ReadWholeFile(const std::string& path);

// The ё table at `path`, loaded the first time it is asked for and kept for the life of the
// program. A table that is missing or damaged is a std::runtime_error that names it, and is
// tried again at the next call.
[[nodiscard]] YoDictionarySource YoDictionaryAt(std::string path);

// The dictionaries of the spelling check: Hunspell's Russian one, which must be there, and
// its English one when it is, from the first of `folders` that holds them, each loaded once
// for the life of the program; and the words of the file at `userWordsPath` (none when
// there is no such file), read at every run, so an edit counts at once.
[[nodiscard]] SpellingSource SpellingDictionariesWith(std::string userWordsPath,
                                                      std::vector<std::string> folders);
// The same from the folders Hunspell's own tools look in ($DICPATH, then Debian's).
[[nodiscard]] SpellingSource SpellingDictionariesWith(std::string userWordsPath);

}  // namespace kestro
