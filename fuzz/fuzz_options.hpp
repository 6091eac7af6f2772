// The options of a subtitle operation, read from a fuzzer's input.
#pragma once

#include <string>

#include "fuzz/fuzz_input.hpp"
#include "operations/processing_options.hpp"

namespace kestro::fuzz {

// Every option the operations read, taken from the front of `input`.
inline ProcessingOptions RandomOptions(Input& input) {
  // Encoding, Format, MaxCharsPerSecond and MinGapMs are not drawn here and keep their defaults; a
  // target that needs other values sets them on the result. The draws run in a fixed order from
  // the front of the input, so moving, adding or dropping one makes a saved input stand for
  // different options.
  ProcessingOptions options;
  options.cbLineAddSpaceAfterDelimiters = input.Flag();
  options.cbUseExclude = input.Flag();
  options.FixDelimitersMode = static_cast<DelimiterExcludeMode>(input.Number(0, 2));
  options.cbFirstNumber = input.Flag();
  // Both limits start at 1, so a zero line length or line count is never drawn.
  options.sedSubLineLength = input.Number(1, 60);
  options.sedSubLineCount = input.Number(1, 7);
  options.cbLineCutEqual = input.Flag();
  options.cbLineReCut = input.Flag();
  options.cbFromTextEnd = input.Flag();
  options.cbLineAnalySym = input.Flag();
  options.seDeltaSym = input.Number(0, 10);
  options.LineLengthDisbalance = input.Number(-2, 8);
  options.BreakMode = static_cast<LineBreakMode>(input.Number(0, 1));
  options.CaseCorrection = input.Flag();
  options.ChangeYo = input.Flag();
  options.ChangeApostroph = input.Flag();
  options.CheckLineLengthDisbalance = input.Flag();
  options.CheckSubCntLinesMoreThatTruncCntSymbols = input.Flag();
  options.cbTAGtest = input.Flag();
  options.edDelimitersFix = std::string(input.Piece(5));
  options.edDelimiters = std::string(input.Piece(5));
  options.edExcludeFix = std::string(input.Piece(5));
  options.RussianTypography = input.Flag();
  return options;
}

}  // namespace kestro::fuzz
