/*
 * Vets a command's paths, stopping at the first failed check so that the host hears one reason per
 * refusal; the input check ends in the existence check, which can also be called alone.
 */
#include "operations/path_guards.hpp"

#include "platform/file_error.hpp"
#include "platform/file_system.hpp"

namespace kestro {

bool OutputPathIsFree(const std::string& output, const std::string& input, bool interactive,
                      OperationHost& host) {
  // The notice carries the input path, as there is no output name to show.
  if (output.empty()) {
    host.Notice(input, "no output file name");
    return false;
  }
  if (FileExists(output)) {
    if (interactive) {
      host.ShowMessage(kOutputFileExistMessage);
    } else {
      host.Notice(output, "the output file exists already");
    }
    return false;
  }
  return true;
}

bool InputPathIsUsable(const std::string& input, const std::string* output, OperationHost& host) {
  if (output != nullptr && *output == input) {
    host.Notice(input, "the output file would be the input itself");
    return false;
  }
  // Decided from the name alone, before the disk is asked, so even an existing "a*.txt" is
  // refused.
  if (input.find('*') != std::string::npos) {
    host.Notice(input, "a path with '*' names no single file");
    return false;
  }
  return InputFileExists(input, host);
}

bool InputFileExists(const std::string& path, OperationHost& host) {
  // Only a path that exists goes on to the file-kind test below.
  if (!FileExists(path)) {
    host.Notice(path, WhyNoFile(path));
    return false;
  }
  // A FIFO or a device is no text file: a FIFO would block, /dev/zero never end.
  if (IsSpecialFile(path)) {
    host.Notice(path, kNotRegularFileText);
    return false;
  }
  return true;
}

}  // namespace kestro
