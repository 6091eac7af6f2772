/*
 * Joins path and reason into the message of a file error, and keeps copies of the two so that a
 * handler can use either alone after the caller's strings are gone.
 */
#include "platform/file_error.hpp"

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

void ThrowFileError(std::string_view path, int errorNumber) {
  throw FileError(path, std::strerror(errorNumber));
}

}  // namespace kestro
