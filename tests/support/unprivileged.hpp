// Permission bits stop only users who are not root. Tests of what they stop run through
// this helper, so that under root (as in CI) they run as an unprivileged user instead of
// being skipped.
#pragma once

#include <functional>

namespace kestro::test_support {

// Runs `body` as the user running the tests when that is not root; under root, in a child
// process as the unprivileged user "nobody" (who owns nothing the parent made: the body
// makes its own TempFolder). The body's GoogleTest failures fail the calling test.
void AsUnprivilegedUser(const std::function<void()>& body);

}  // namespace kestro::test_support
