// The pixel-width measure as a module of its own. kestro-cli loads it the first time a
// width is asked for: Qt's libraries take longer to load than most commands take to run,
// and most commands never measure.
#include <cstddef>
#include <string_view>

#include "measure/text_width.hpp"

extern "C" __attribute__((visibility("default"))) int kestro_measure_label_width(const char* text,
                                                                                 std::size_t size) {
  static const kestro::TextWidthMeasure measure = kestro::MakeTextWidthMeasure();
  return measure(std::string_view(text, size));
}
