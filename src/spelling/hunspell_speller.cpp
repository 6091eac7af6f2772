/*
 * Finds a Hunspell dictionary on disk and tells whether it knows a Windows-1251 word.
 * HunspellFolders gives the search order, FindHunspellDictionary picks the file pair, and
 * HunspellSpeller loads it and converts each word to suit its encoding. Knows writes to a shared
 * buffer, so simultaneous calls on one speller need a lock.
 */
#include "spelling/hunspell_speller.hpp"

#include <hunspell/hunspell.hxx>

#ifdef _WIN32
#include "platform/win32.hpp"
#include "platform/windows_text.hpp"
#endif

#include "encoding/utf8.hpp"
#include "platform/file_system.hpp"
#include "text/strings.hpp"

namespace kestro {

namespace {

#ifdef _WIN32
// Hunspell opens its files by narrow names; one in the long form \\?\C:\... it takes as
// UTF-8 and opens by its wide-character form (scripts/build-windows-deps builds it so), so a
// dictionary in a Russian folder opens whatever the ANSI code page.
std::string HunspellPath(const std::string& utf8) {
  // The path is made absolute first, because Windows does not resolve relative parts in the long
  // form.
  const std::wstring wide = WideFromUtf8(utf8);
  std::wstring full(wide.size() + MAX_PATH, L'\0');
  const DWORD length =
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // 0 means failure, and a length not below the buffer's size means it was too small; the path is
  // then used as given.
  if (length == 0 || length >= full.size()) return utf8;
  full.resize(length);
  const std::string absolute = Utf8FromWide(full);
  if (absolute.starts_with("\\\\?\\")) return absolute;
  // \\server\share\ru.aff becomes \\?\UNC\server\share\ru.aff.
  if (absolute.starts_with("\\\\")) return "\\\\?\\UNC\\" + absolute.substr(2);  // a share
  return "\\\\?\\" + absolute;
}

std::string LastDictionaryFolder() {
  return ProgramFolder() + std::string(kProgramDictionaryFolder);
}
#else
const std::string& HunspellPath(const std::string& path) {
  return path;
}

std::string LastDictionaryFolder() {
  return std::string(kSystemDictionaryFolder);
}
#endif

}  // namespace

std::vector<std::string> HunspellFolders() {
  std::vector<std::string> folders;
  if (const std::optional<std::string> dicPath = EnvironmentValue("DICPATH")) {
    std::string_view rest = *dicPath;
    while (true) {
      const std::size_t colon = rest.find(kDictionaryPathSeparator);
      // Empty entries are skipped: on Linux "/a::/b" gives /a and /b.
      if (!rest.substr(0, colon).empty()) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  folders.push_back(LastDictionaryFolder());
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

// utf8_ reads hunspell_, so hunspell_ must stay declared first.
HunspellSpeller::HunspellSpeller(const DictionaryFiles& files)
    : hunspell_(std::make_unique<Hunspell>(HunspellPath(files.aff).c_str(),
                                           HunspellPath(files.dic).c_str())),
      utf8_(hunspell_->get_dict_encoding() == "UTF-8") {}

// Defined here because unique_ptr needs the complete Hunspell type to delete it.
HunspellSpeller::~HunspellSpeller() = default;

bool HunspellSpeller::Knows(std::string_view word) {
  if (utf8_) {
    word_.clear();
    Win1251TextToUtf8Into(word, word_);
  } else {
    for (const char c : word) {
      // A Cyrillic letter such as byte 0xE0 ends the check without a lookup; plain ASCII needs no
      // conversion.
      if (static_cast<unsigned char>(c) >= 0x80) return false;  // no letter of its language
    }
    word_.assign(word);
  }
  return hunspell_->spell(word_);
}

}  // namespace kestro
