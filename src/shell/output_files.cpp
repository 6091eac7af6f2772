#include "shell/output_files.hpp"

#include "platform/file_system.hpp"

namespace kestro {
namespace {

void Tell(OperationHost& host, bool interactive, std::string_view message) {
  if (interactive) host.ShowMessage(message);
}

}  // namespace

void UpdateOutFileIndicator(ShellState& state) {
  state.outFileIndicator = FileExists(state.outFileName);
}

void RenameOutFile(std::string_view source, std::string_view destination, bool interactive,
                   OperationHost& host) {
  if (source == destination) return;
  if (!FileExists(source)) {
    Tell(host, interactive, kSourceNotPresentMessage);
    return;
  }
  // The destination is not deleted first; the rename below replaces it in one step. What
  // could not have been deleted is refused the same way: a mask (never expanded) or a file
  // its owner made read-only.
  if (FileExists(destination) && (HasWildcards(destination) || IsWriteProtected(destination))) {
    Tell(host, interactive, kDestinationNotDeletedMessage);
    return;
  }
  if (!ReplaceFile(source, destination)) Tell(host, interactive, kFileNotRenamedMessage);
}

void RemoveFile(std::string_view path, bool interactive, OperationHost& host) {
  if (!FileExists(path)) {
    Tell(host, interactive, kSourceNotPresentMessage);
    return;
  }
  if (!RemoveFile(path)) Tell(host, interactive, kFileNotDeletedMessage);
}

}  // namespace kestro
