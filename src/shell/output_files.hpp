// The output file beside an input: whether it is there, putting it in place of its input,
// and deleting a file.
#pragma once

#include <string_view>

#include "operations/operation_host.hpp"
#include "shell/shell_state.hpp"

namespace kestro {

inline constexpr std::string_view kSourceNotPresentMessage = "Source File Not Present!!!";
inline constexpr std::string_view kDestinationNotDeletedMessage = "Destination File Not Deleted!!!";
inline constexpr std::string_view kDestinationPresentMessage = "Destination File Present!!!";
inline constexpr std::string_view kFileNotRenamedMessage = "File Not Renamed!!!";
inline constexpr std::string_view kFileNotDeletedMessage = "File Not Deleted!!!";

// Shows the out-file indicator exactly when a file exists at OutFileName.
void UpdateOutFileIndicator(ShellState& state);

enum class RenameResult {
  kReplaced,
  kNothingToDo,  // source and destination are one path, or there is no source
  kRefused,      // the destination stays as it was, and so does the source
};

// Puts `source` in place of `destination` (see ReplaceFile: a link keeps leading to the
// updated file). The replacement is one step that either succeeds or leaves the destination
// as it was: a failed rename never costs the destination. A write-protected destination,
// or one named by a mask, is refused ("Destination File Not Deleted!!!") and the source
// stays. Messages only when `interactive`; otherwise a refusal is a notice.
RenameResult RenameOutFile(std::string_view source, std::string_view destination, bool interactive,
                           OperationHost& host);

// Deletes the one file `path` names. Messages only when `interactive`.
void RemoveFile(std::string_view path, bool interactive, OperationHost& host);

}  // namespace kestro
