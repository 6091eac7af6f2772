#include "cli/app.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestro::cli {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunCli(std::vector<std::string_view> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CliAppTest, HelpAndVersionSucceed) {
  const Result help = RunCli({"--help"});
  EXPECT_EQ(help.status, kExitCompleted);
  EXPECT_NE(help.out.find("Usage: kestro-cli"), std::string::npos);
  EXPECT_NE(help.out.find("--set KEY=VALUE"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Result version = RunCli({"--version"});
  EXPECT_EQ(version.status, kExitCompleted);
  EXPECT_EQ(version.out, "kestro-cli 0.1.0\n");
}

TEST(CliAppTest, UsageErrorsExitWithTwoAndOneLine) {
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {}, {"no-such-command"}, {"--set", "Bad=1", "x"}, {"--set", "SubLineLength=x"}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.status, kExitUsageError);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.err.rfind("kestro-cli: ", 0), 0u) << result.err;
  }
}

}  // namespace
}  // namespace kestro::cli
