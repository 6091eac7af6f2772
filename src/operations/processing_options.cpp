/*
 * Builds two starting sets of options: one is the record's member defaults untouched, the other
 * the same defaults with some fields overwritten, so a field not assigned here is equal in both.
 */
#include "operations/processing_options.hpp"

namespace kestro {

ProcessingOptions ProcessingOptions::WithoutSettingsFile() {
  return ProcessingOptions{};
}

ProcessingOptions ProcessingOptions::ForMissingKeys() {
  ProcessingOptions options;
  options.cbFirstNumber = true;
  options.cbUseExclude = true;
  options.sedSubLineCount = 3;
  options.seDeltaSym = 5;
  options.edExcludeFix = " <,!?)]";
  options.FixDelimitersMode = DelimiterExcludeMode::kExclude;
  // An empty string would count as these same letters; here they are stored outright.
  options.WideLetters = std::string(kDefaultWideLetters);
  options.PixelTextWidthMax = 195;
  options.LineLengthDisbalance = 5;
  options.CheckFirslLastNumberInSubLine = true;
  options.DeltaNumCorrection = 5;
  return options;
}

}  // namespace kestro
