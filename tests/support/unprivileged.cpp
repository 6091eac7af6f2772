/*
 * Runs a test body where permission bits bind: on POSIX a root caller forks a child that changes
 * user, and the child's exit status brings back the verdict.
 */
#include "support/unprivileged.hpp"

#ifdef _WIN32
namespace kestro::test_support {

// The read-only attribute stops every user on Windows, administrators too.
void AsUnprivilegedUser(const std::function<void()>& body) {
  body();
}

}  // namespace kestro::test_support
#else
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestro::test_support {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void AsUnprivilegedUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  // The child inherits failures already recorded, and these must not count as the body's own.
  const bool failedBefore = ::testing::Test::HasFailure();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "cannot fork";
  if (child == 0) {
    // setuid comes last, since without root the other two calls would be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(2);
    }
    body();
    ::_exit(::testing::Test::HasFailure() && !failedBefore ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run died";
  EXPECT_NE(WEXITSTATUS(status), 2) << "cannot become an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (see above)";
}

}  // namespace kestro::test_support
#endif
