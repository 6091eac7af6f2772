/*
 * Supplies the two starting records of options, one for a run without a settings file and one for
 * missing keys, the check for options that clash, and default loaders that throw when called.
 */
#include "operations/processing_options.hpp"

#include <stdexcept>

namespace kestro {

const YoDictionary& NoYoDictionary() {
  throw std::runtime_error("no ё table was given to this run");
}

SpellingDictionaries NoSpelling() {
  throw std::runtime_error("no spelling dictionaries were given to this run");
}

std::string_view ProcessingOptions::Contradiction() const {
  if (RestoreYo && ChangeYo) {
    return "RestoreYo puts the letter ё back and ChangeYo takes it out: set one of them to 0";
  }
  return {};
}

ProcessingOptions ProcessingOptions::WithoutSettingsFile() {
  return ProcessingOptions{};
}

// Sets just the fields that differ from the record's initializers, such as sedSubLineCount 3
// instead of 1; changing an initializer of another field alters both records.
ProcessingOptions ProcessingOptions::ForMissingKeys() {
  ProcessingOptions options;
  options.cbFirstNumber = true;
  options.cbUseExclude = true;
  options.sedSubLineCount = 3;
  options.seDeltaSym = 5;
  options.edExcludeFix = " <,!?)]";
  options.FixDelimitersMode = DelimiterExcludeMode::kExclude;
  options.WideLetters = std::string(kDefaultWideLetters);
  options.PixelTextWidthMax = 195;
  options.LineLengthDisbalance = 5;
  options.CheckFirslLastNumberInSubLine = true;
  options.DeltaNumCorrection = 5;
  return options;
}

}  // namespace kestro
