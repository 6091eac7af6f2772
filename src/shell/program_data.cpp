#include "shell/program_data.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "shell/settings_location.hpp"
#include "spelling/hunspell_speller.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

std::string JoinedFolders(const std::vector<std::string>& folders) {
  std::string joined;
  for (const std::string& folder : folders)
    joined.append(joined.empty() ? "" : ", ").append(folder);
  return joined;
}

}  // namespace

std::string ProgramDataPath(std::string_view programDir, std::string_view name) {
  std::string beside = std::string(programDir) + std::string(name);
  if (FileExists(beside)) return beside;
  std::string installed = JoinPath(JoinPath(programDir, kInstalledDataFolder), name);
  return FileExists(installed) ? installed : beside;
}

std::string ReadWholeFile(const std::string& path) {
  TextFileReader reader(path);
  reader.KeepSubstitutes();
  std::string text;
  for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk())
    text.append(chunk);
  return text;
}

YoDictionarySource YoDictionaryAt(std::string path) {
  // One table a path for the whole program: the window and a folder run load it once.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<const YoDictionary>> loaded;
  return [path = std::move(path)]() -> const YoDictionary& {
    const std::lock_guard lock(mutex);
    std::unique_ptr<const YoDictionary>& table = loaded[path];
    if (!table) {
      try {
        table = std::make_unique<const YoDictionary>(YoDictionary::FromTable(ReadWholeFile(path)));
      } catch (const FileError& error) {
        throw std::runtime_error("the ё table " + path + " cannot be read (" + error.reason() +
                                 "): RestoreYo needs it");
      } catch (const std::invalid_argument& error) {
        throw std::runtime_error("the ё table " + path + " is damaged: " + error.what());
      }
    }
    return *table;
  };
}

SpellingSource SpellingDictionariesWith(std::string userWordsPath,
                                        std::vector<std::string> folders) {
  return [userWordsPath = std::move(userWordsPath), folders = std::move(folders)] {
    // Loaded once a dictionary file for the whole program; the spellers serve one command
    // at a time.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Speller>> loaded;
    // Hunspell takes an empty, damaged or unreadable dictionary for one that knows no word,
    // and one in an encoding other than UTF-8 cannot be asked about Russian words here: a
    // word every such dictionary knows tells both from a working one.
    const auto load = [&](const DictionaryFiles& files, std::string_view commonWord) {
      std::shared_ptr<Speller>& speller = loaded[files.dic];
      if (!speller) {
        auto fresh = std::make_shared<HunspellSpeller>(files);
        if (!fresh->Knows(commonWord)) {
          throw std::runtime_error("the Hunspell dictionary " + files.dic +
                                   " knows no words: it is empty, damaged, unreadable or not "
                                   "in UTF-8");
        }
        speller = std::move(fresh);
      }
      return speller;
    };
    SpellingDictionaries dictionaries;
    {
      const std::lock_guard lock(mutex);
      const std::optional<DictionaryFiles> russian = FindHunspellDictionary("ru_RU", folders);
      if (!russian) {
        throw std::runtime_error(
            "the Russian Hunspell dictionary (ru_RU.aff and ru_RU.dic) is in none of " +
            JoinedFolders(folders) + "; Debian's package hunspell-ru has it");
      }
      dictionaries.russian = load(*russian, "\xF7\xF2\xEE");  // что
      if (const std::optional<DictionaryFiles> english = FindHunspellDictionary("en_US", folders)) {
        dictionaries.english = load(*english, "the");
      }
    }
    if (FileExists(userWordsPath)) {
      dictionaries.userWords = ParseUserWords(ReadWholeFile(userWordsPath));
    }
    return dictionaries;
  };
}

SpellingSource SpellingDictionariesWith(std::string userWordsPath) {
  return SpellingDictionariesWith(std::move(userWordsPath), HunspellFolders());
}

}  // namespace kestro
