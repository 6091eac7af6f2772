// The subtitle operations by number, for the fuzz targets that pick one from their input.
#pragma once

#include "operations/delimiters_fix.hpp"
#include "operations/line_cut.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"

namespace kestro::fuzz {

// Runs operation `number` on `call`: 0 fix delimiters (in the options' mode), 1 text to one
// line, 2 set length, 3 text correction. False for any other number, which runs nothing.
inline bool RunNumberedOperation(int number, const OperationCall& call,
                                 const ProcessingOptions& options, OperationHost& host) {
  switch (number) {
    case 0:
      TextDelimitersFix(call, static_cast<FixMode>(options.FixDelimitersMode), options, host);
      return true;
    case 1:
      TextToOneLine(call, options, host);
      return true;
    case 2:
      TextLineCut(call, options, host);
      return true;
    case 3:
      SubtitlesCorrection(call, options, host);
      return true;
    default:
      return false;
  }
}

}  // namespace kestro::fuzz
