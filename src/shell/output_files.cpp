#include "shell/output_files.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_error.hpp"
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

RenameResult RenameOutFile(std::string_view source, std::string_view destination, bool interactive,
                           OperationHost& host) {
  if (source == destination) return RenameResult::kNothingToDo;
  if (!FileExists(source)) {
    Tell(host, interactive, kSourceNotPresentMessage);
    return RenameResult::kNothingToDo;
  }
  const auto refuse = [&](std::string_view message, std::string_view reason) {
    if (interactive) {
      host.ShowMessage(message);
    } else {
      host.Notice(destination,
                  "not replaced by " + std::string(source) + ": " + std::string(reason));
    }
    return RenameResult::kRefused;
  };
  // The destination is not deleted first; the rename below replaces it in one step. What
  // could not have been deleted is refused the same way: a mask (never expanded) or a file
  // its owner made read-only.
  if (FileExists(destination) && HasWildcards(destination)) {
    return refuse(kDestinationNotDeletedMessage, "a path with a mask names no single file");
  }
  if (FileExists(destination) && IsWriteProtected(destination)) {
    return refuse(kDestinationNotDeletedMessage, "it is write-protected");
  }
  if (!ReplaceFile(source, destination)) {
    return refuse(kFileNotRenamedMessage, SystemErrorText(errno));
  }
  return RenameResult::kReplaced;
}

void RemoveFile(std::string_view path, bool interactive, OperationHost& host) {
  if (!FileExists(path)) {
    Tell(host, interactive, kSourceNotPresentMessage);
    return;
  }
  if (RemoveFile(path)) return;
  if (interactive) {
    host.ShowMessage(kFileNotDeletedMessage);
  } else {
    host.Notice(path, "not deleted: " + SystemErrorText(errno));
  }
}

}  // namespace kestro
