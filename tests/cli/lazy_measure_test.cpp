// The built kestro-cli loads the pixel measure from the module beside it, and only then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/exit_status.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

// Runs `program` test-length on `input` with the pixel check at 50; its exit status.
int TestPixelWidths(const std::string& program, const std::string& input) {
  const std::string command = "'" + program + "' test-length '" + input +
                              "' --set CheckPixelTextWidthMax=1 --set PixelTextWidthMax=50"
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LazyMeasureTest, BuiltProgramMeasuresThroughTheModuleBesideIt) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "1\r\nA line far wider than fifty pixels\r\n");
  ASSERT_EQ(TestPixelWidths(KESTRO_CLI_PROGRAM, folder / "film.txt"), kExitCompleted);
  EXPECT_NE(ReadFile(folder / "film.len").find(" pixels width <<< Error >>>"), std::string::npos);

  // A copy of the program without the module beside it fails with the loader's text and
  // leaves no log.
  const std::string alone = folder / "kestro-cli";
  std::filesystem::copy_file(KESTRO_CLI_PROGRAM, alone);
  std::filesystem::remove(folder / "film.len");
  EXPECT_EQ(TestPixelWidths(alone, folder / "film.txt"), kExitFileError);
  EXPECT_FALSE(Exists(folder / "film.len"));
}

}  // namespace
}  // namespace kestro::cli
