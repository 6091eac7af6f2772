// Code loaded at run time from a module file (a shared library).
#pragma once

#include <string>
#include <string_view>

namespace kestro {

// The address of the function `symbol` in the module at `path`, which stays loaded until
// the program ends. Throws std::runtime_error with the loader's text when it cannot.
[[nodiscard]] void* LoadModuleFunction(const std::string& path, const std::string& symbol);

}  // namespace kestro
