#include "cli/lazy_measure.hpp"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "platform/file_system.hpp"

namespace kestro::cli {
namespace {

using MeasureFunction = int (*)(const char* text, std::size_t size);

MeasureFunction LoadMeasure() {
  const std::string path = ProgramFolder() + std::string(kMeasureModuleName);
  // Kept loaded until exit: the measure starts a Qt application that lives as long.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* problem = nullptr;
  void* function = nullptr;
  if (module == nullptr) {
    problem = ::dlerror();
  } else {
    function = ::dlsym(module, "kestro_measure_label_width");
    if (function == nullptr) problem = ::dlerror();
  }
  if (function == nullptr) {
    throw std::runtime_error("cannot load the pixel-width measure: " +
                             std::string(problem != nullptr ? problem : path));
  }
  return reinterpret_cast<MeasureFunction>(function);
}

}  // namespace

TextWidthMeasure MakeLazyTextWidthMeasure() {
  return [](std::string_view text) {
    static const MeasureFunction measure = LoadMeasure();  // tried again after a failure
    return measure(text.data(), text.size());
  };
}

}  // namespace kestro::cli
