/*
 * Loads a shared library and looks up one function in it, turning a failure of either step into an
 * exception.
 */
#include "platform/module_loader.hpp"

#include <dlfcn.h>

#include <stdexcept>

namespace kestro {

void* LoadModuleFunction(const std::string& path, const std::string& symbol) {
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* problem = nullptr;
  void* function = nullptr;
  if (module == nullptr) {
    problem = ::dlerror();
  } else {
    function = ::dlsym(module, symbol.c_str());
    if (function == nullptr) problem = ::dlerror();
  }
  // A symbol may resolve to null without a loader error; the path then serves as the message.
  if (function == nullptr) throw std::runtime_error(problem != nullptr ? problem : path);
  return function;
}

}  // namespace kestro
