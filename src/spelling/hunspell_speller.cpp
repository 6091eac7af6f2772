#include "spelling/hunspell_speller.hpp"

#include <hunspell/hunspell.hxx>

#include <cstdlib>

#ifdef _WIN32
#include "platform/win32.hpp"
#include "platform/windows_text.hpp"
#endif

#include "encoding/utf8.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {

#ifdef _WIN32
namespace {

// Hunspell opens its files by narrow names in the ANSI code page: a name it could not spell
// so (a Russian folder on a Western system) is given in its short 8.3 form.
std::string HunspellPath(const std::string& utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::wstring shortName(wide.size() + MAX_PATH, L'\0');
  const DWORD length =
      ::GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (length > 0 && length < shortName.size()) shortName.resize(length);
  const std::wstring& name = length > 0 && length < shortName.size() ? shortName : wide;
  const int size = static_cast<int>(name.size());
  const int narrowLength =
      ::WideCharToMultiByte(CP_ACP, 0, name.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, name.data(), size, narrow.data(), narrowLength, nullptr,
                        nullptr);
  return narrow;
}

}  // namespace
#endif

std::vector<std::string> HunspellFolders() {
  std::vector<std::string> folders;
#ifdef _WIN32
  const wchar_t* wideDicPath = ::_wgetenv(L"DICPATH");
  const std::string dicPathText = wideDicPath != nullptr ? Utf8FromWide(wideDicPath) : "";
  const char* dicPath = wideDicPath != nullptr ? dicPathText.c_str() : nullptr;
#else
  const char* dicPath = std::getenv("DICPATH");
#endif
  if (dicPath != nullptr) {
    std::string_view rest = dicPath;
    while (true) {
      const std::size_t colon = rest.find(kDictionaryPathSeparator);
      if (!rest.substr(0, colon).empty()) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
#ifdef _WIN32
  folders.push_back(ProgramFolder() + std::string(kProgramDictionaryFolder));
#else
  folders.emplace_back(kSystemDictionaryFolder);
#endif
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
#ifdef _WIN32
    : hunspell_(std::make_unique<Hunspell>(HunspellPath(files.aff).c_str(),
                                           HunspellPath(files.dic).c_str())),
#else
    : hunspell_(std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str())),
#endif
      utf8_(hunspell_->get_dict_encoding() == "UTF-8") {
}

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
