#include "platform/file_error.hpp"

#include <cerrno>
#include <cstring>

namespace kestro {
namespace {

std::string Describe(std::string_view path, std::string_view systemText) {
  std::string text(path);
  text.append(": ");
  text.append(systemText);
  return text;
}

}  // namespace

FileError::FileError(std::string_view path, std::string_view systemText)
    : std::runtime_error(Describe(path, systemText)), path_(path), reason_(systemText) {}

std::string SystemErrorText(int errorNumber) {
#ifdef _WIN32
  // The errno of a sharing violation (platform/windows_text.cpp): a file another program
  // holds open without sharing it.
  if (errorNumber == EBUSY) return std::string(kOpenElsewhereText);
#endif
  return std::strerror(errorNumber);
}

void ThrowFileError(std::string_view path, int errorNumber) {
  throw FileError(path, SystemErrorText(errorNumber));
}

}  // namespace kestro
