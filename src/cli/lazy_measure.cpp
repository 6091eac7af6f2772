#include "cli/lazy_measure.hpp"

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include "measure/gdi_width.hpp"
#endif
#include "platform/file_system.hpp"
#include "platform/module_loader.hpp"

namespace kestro::cli {

std::string MeasureModulePath(const std::string& programDir) {
  std::string beside = programDir + std::string(kMeasureModuleName);
  if (FileExists(beside)) return beside;
  std::string installed =
      programDir + std::string(kInstalledModuleFolder) + std::string(kMeasureModuleName);
  return FileExists(installed) ? installed : beside;
}

#ifdef _WIN32
TextWidthMeasure MakeLazyTextWidthMeasure() {
  return MakeGdiTextWidthMeasure();  // GDI is part of every Windows: nothing to load
}
#else
namespace {

using MeasureFunction = int (*)(const char* text, std::size_t size);

MeasureFunction LoadMeasure() {
  // Kept loaded until exit: the measure starts a Qt application that lives as long.
  try {
    // Nothing checks the signature behind this cast: the exported function and MeasureFunction
    // must be changed together.
    return reinterpret_cast<MeasureFunction>(
        LoadModuleFunction(MeasureModulePath(ProgramFolder()), "kestro_measure_label_width"));
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("cannot load the pixel-width measure: " + std::string(error.what()));
  }
}

}  // namespace

TextWidthMeasure MakeLazyTextWidthMeasure() {
  return [](std::string_view text) {
    static const MeasureFunction measure = LoadMeasure();  // tried again after a failure
    return measure(text.data(), text.size());
  };
}
#endif

}  // namespace kestro::cli
