// The delimiter routines change only spaces, whatever the sets and the mode; deleting also
// drops a final NUL.
#include "fuzz/fuzz_input.hpp"
#include "text/delimiters.hpp"

using kestro::fuzz::Check;
using kestro::fuzz::Without;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  // Numbers outside the modes too, as a settings file may hold them.
  const auto mode = static_cast<kestro::DelimiterExcludeMode>(input.Number(-1, 3));
  const std::string delimiters(input.Piece(6));
  const std::string exclusions(input.Piece(6));
  const std::string_view s = input.Rest();
  const std::string stripped = Without(s, " ");
  Check(Without(kestro::AddSpaceAfterDelimiters(s, delimiters), " ") == stripped,
        "add: only spaces");
  Check(Without(kestro::AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode), " ") ==
            stripped,
        "add with exclusions: only spaces");
  const std::string_view kept = !s.empty() && s.back() == '\0'
                                    ? std::string_view(stripped).substr(0, stripped.size() - 1)
                                    : std::string_view(stripped);
  Check(Without(kestro::DeleteSpaceBeforeDelimiters(s, delimiters), " ") == kept,
        "delete: only spaces and a final NUL");
  return 0;
}
