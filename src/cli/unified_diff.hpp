// A line diff of two texts in the unified form of `diff -u`, for --dry-run.
#pragma once

#include <string>
#include <string_view>

namespace kestro::cli {

// The unified diff that turns `before` into `after` (texts whose lines end in "\n", the CR of
// a CR LF kept in its line), headed "--- beforeName" and "+++ afterName", with three lines
// of context; "" when the texts are equal. The shortest edit is found while it takes at most
// a few thousand line changes; beyond that the differing middle is one hunk.
[[nodiscard]] std::string UnifiedDiff(std::string_view before, std::string_view after,
                                      std::string_view beforeName, std::string_view afterName);

}  // namespace kestro::cli
