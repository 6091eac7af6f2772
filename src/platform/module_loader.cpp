/*
 * Resolves a function in a shared library through the system's loader. The module handle is not
 * released, which keeps the returned address valid; the function's real type is unchecked and left
 * to the caller.
 */
#include "platform/module_loader.hpp"

#ifdef _WIN32
#include "platform/win32.hpp"

#include "platform/windows_text.hpp"
#else
#include <dlfcn.h>
#endif

#include <stdexcept>

namespace kestro {

#ifdef _WIN32
void* LoadModuleFunction(const std::string& path, const std::string& symbol) {
  const HMODULE module = ::LoadLibraryW(WideFromUtf8(path).c_str());
  if (module == nullptr) throw std::runtime_error(path + ": cannot be loaded");
  const FARPROC function = ::GetProcAddress(module, symbol.c_str());
  if (function == nullptr) throw std::runtime_error(path + ": has no " + symbol);
  return reinterpret_cast<void*>(function);
}
#else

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
  // dlsym can give null with no error set, when the symbol's own value is null; the path then
  // serves as the message.
  if (function == nullptr) throw std::runtime_error(problem != nullptr ? problem : path);
  return function;
}
#endif

}  // namespace kestro
