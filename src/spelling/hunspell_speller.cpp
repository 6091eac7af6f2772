#include "spelling/hunspell_speller.hpp"

#include <hunspell/hunspell.hxx>

#include <cstdlib>

#include "encoding/utf8.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {

std::vector<std::string> HunspellFolders() {
  std::vector<std::string> folders;
  if (const char* dicPath = std::getenv("DICPATH")) {
    std::string_view rest = dicPath;
    while (true) {
      const std::size_t colon = rest.find(':');
      if (!rest.substr(0, colon).empty()) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  folders.emplace_back(kSystemDictionaryFolder);
  return folders;
}

std::optional<DictionaryFiles> FindHunspellDictionary(std::string_view name,
                                                      const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    DictionaryFiles files{JoinPath(folder, std::string(name) + ".aff"),
                          JoinPath(folder, std::string(name) + ".dic")};
    if (FileExists(files.aff) && FileExists(files.dic)) return files;
  }
  return std::nullopt;
}

HunspellSpeller::HunspellSpeller(const DictionaryFiles& files)
    : hunspell_(std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str())),
      utf8_(hunspell_->get_dict_encoding() == "UTF-8") {}

HunspellSpeller::~HunspellSpeller() = default;

bool HunspellSpeller::Knows(std::string_view word) {
  if (utf8_) {
    word_.clear();
    Win1251TextToUtf8Into(word, word_);
  } else {
    for (const char c : word) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;  // no letter of its language
    }
    word_.assign(word);
  }
  return hunspell_->spell(word_);
}

}  // namespace kestro
