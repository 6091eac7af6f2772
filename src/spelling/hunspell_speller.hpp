// The spelling dictionaries of Hunspell, as Debian installs them (hunspell-ru, hunspell-en-us).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/speller.hpp"

class Hunspell;

namespace kestro {

#ifdef _WIN32
// Windows has no common place for them: they lie in this folder beside the program.
inline constexpr std::string_view kProgramDictionaryFolder = "dictionaries";
inline constexpr char kDictionaryPathSeparator = ';';
#else
// Where Debian puts Hunspell's dictionaries.
inline constexpr std::string_view kSystemDictionaryFolder = "/usr/share/hunspell";
inline constexpr char kDictionaryPathSeparator = ':';
#endif

// The folders Hunspell's dictionaries are looked for in: those of $DICPATH (separated by
// ":", on Windows ";"), as Hunspell's own tools take it, then kSystemDictionaryFolder
// (on Windows kProgramDictionaryFolder beside the program).
[[nodiscard]] std::vector<std::string> HunspellFolders();

// The Hunspell dictionary `name` ("ru_RU"): the .aff and .dic files of the first of
// `folders` that holds both; none when no folder does.
struct DictionaryFiles {
  std::string aff;
  std::string dic;
};
[[nodiscard]] std::optional<DictionaryFiles> FindHunspellDictionary(
    std::string_view name, const std::vector<std::string>& folders);

class HunspellSpeller final : public Speller {
 public:
  explicit HunspellSpeller(const DictionaryFiles& files);
  ~HunspellSpeller() override;
  HunspellSpeller(const HunspellSpeller&) = delete;
  HunspellSpeller& operator=(const HunspellSpeller&) = delete;

  [[nodiscard]] bool Knows(std::string_view word) override;

 private:
  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_;  // the dictionary's encoding; any other is taken for a Latin one
  std::string word_;
};

}  // namespace kestro
