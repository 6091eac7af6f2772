// The words the shell completion of kestro-cli offers, printed from the program's own
// tables so that the completion script keeps no list of its own.
#pragma once

#include <ostream>
#include <string_view>

namespace kestro::cli {

// The hidden option that asks for them: "kestro-cli --complete commands".
inline constexpr std::string_view kCompleteOption = "--complete";

// Prints the words of `kind`, one a line: "commands", "keys" (the --set keys), "pages" (of
// --from and --to), "encodings" or "formats". False, printing nothing, for another kind.
bool PrintCompletionWords(std::string_view kind, std::ostream& out);

}  // namespace kestro::cli
