#include "shell/settings_location.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "shell/settings.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

#ifdef _WIN32
// A Windows program keeps its settings beside itself, installed or not: the XDG folders of
// Linux play no part there (so the tests of them below are not built for Windows).
TEST(SettingsLocationWindowsTest, TheSettingsLieBesideTheProgramInstalledOrNot) {
  TempFolder root;
  const std::string programDir = root / "bin\\";
  std::filesystem::create_directories(FileSystemPath(root / "share\\kestro"));
  ::_putenv_s("XDG_CONFIG_HOME", root.path().c_str());
  EXPECT_EQ(UserConfigFolder(), "");
  ::_putenv_s("XDG_CONFIG_HOME", "");
  const std::string path = SettingsPath(SettingsFolder(programDir, UserConfigFolder()));
  EXPECT_EQ(path, root / "bin\\KestroSet.ini");
  const std::string deep = root / "настройки\\a\\b\\";
  ASSERT_TRUE(MakeFolders(deep));
  EXPECT_TRUE(std::filesystem::is_directory(FileSystemPath(deep)));
  EXPECT_TRUE(MakeFolders(deep));  // already there
  WriteFile(root / "file", "");
  EXPECT_FALSE(MakeFolders(root / "file\\below"));
}
#else
// Sets or unsets one environment variable for the life of a test, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program folder "bin/" in a temporary folder, installed or not.
class SettingsLocationTest : public ::testing::Test {
 protected:
  SettingsLocationTest() { std::filesystem::create_directory(root / "bin"); }
  void Install() { std::filesystem::create_directories(root / "share/kestro"); }

  TempFolder root;
  TempFolder config;
  std::string programDir = root / "bin/";
};

TEST_F(SettingsLocationTest, InstalledOnlyWithTheDataFolderBesideTheProgramFolder) {
  EXPECT_FALSE(IsInstalledProgram(programDir));
  WriteFile(root / "share", "");  // a file where the folders would be is no install
  EXPECT_FALSE(IsInstalledProgram(programDir));
  std::filesystem::remove(root / "share");
  std::filesystem::create_directories(root / "bin/share/kestro");  // inside, not beside
  EXPECT_FALSE(IsInstalledProgram(programDir));
  Install();
  EXPECT_TRUE(IsInstalledProgram(programDir));
  EXPECT_TRUE(IsInstalledProgram(root / "bin"));  // with or without the separator
  EXPECT_FALSE(IsInstalledProgram(""));
}

TEST_F(SettingsLocationTest, BuildOrPortableFolderKeepsTheSettingsBesideTheProgram) {
  EXPECT_EQ(SettingsFolder(programDir, config.path()), programDir);
  EXPECT_EQ(SettingsFolder(root / "bin", config.path()), programDir);
}

TEST_F(SettingsLocationTest, InstalledProgramKeepsThemInTheConfigurationFolder) {
  Install();
  EXPECT_EQ(SettingsFolder(programDir, config.path()), config / "kestro/");
  EXPECT_EQ(SettingsFolder(programDir, config.path() + "/"), config / "kestro/");
  // With no configuration folder known, beside the program is the only place left.
  EXPECT_EQ(SettingsFolder(programDir, ""), programDir);
}

TEST(UserConfigFolderTest, FollowsTheXdgRule) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/ann", "/cfg"},
      {std::nullopt, "/home/ann", "/home/ann/.config"},
      {"", "/home/ann", "/home/ann/.config"},
      {"relative/cfg", "/home/ann", "/home/ann/.config"},  // XDG: a relative path is ignored
      {"/cfg", std::nullopt, "/cfg"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("<unset>") + " " + c.home.value_or("<unset>"));
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserConfigFolder(), c.expected);
  }
}

TEST_F(SettingsLocationTest, MakeFoldersCreatesTheMissingOnesPrivately) {
  const std::string deep = config / "a/b/kestro/";
  ASSERT_TRUE(MakeFolders(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  struct stat info {};
  ASSERT_EQ(::stat((config / "a/b/kestro").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(MakeFolders(deep));  // already there
  WriteFile(config / "file", "");
  EXPECT_FALSE(MakeFolders(config / "file"));
  EXPECT_FALSE(MakeFolders(config / "file/below"));
}

// The whole way the command line takes: the environment names the folder, the first save
// makes it, and the settings load back from there; nothing lands beside the program.
TEST_F(SettingsLocationTest, InstalledProgramSavesIntoXdgConfigHome) {
  Install();
  const ScopedEnv xdg("XDG_CONFIG_HOME", config / "deeper");
  const std::string path = SettingsPath(SettingsFolder(programDir, UserConfigFolder()));
  EXPECT_EQ(path, config / "deeper/kestro/KestroSet.ini");

  ShellState state;
  state.options.sedSubLineLength = 37;
  ASSERT_TRUE(SaveSettings(state, path, {10, 20}));
  EXPECT_FALSE(Exists(root / "bin/KestroSet.ini"));
  ShellState loaded;
  LoadOptions(IniFile::Load(path), loaded.options);
  EXPECT_EQ(loaded.options.sedSubLineLength, 37);
}

TEST_F(SettingsLocationTest, UninstalledProgramIgnoresXdgConfigHome) {
  const ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
  const std::string path = SettingsPath(SettingsFolder(programDir, UserConfigFolder()));
  EXPECT_EQ(path, root / "bin/KestroSet.ini");
  ASSERT_TRUE(SaveSettings(ShellState{}, path, {10, 20}));
  EXPECT_TRUE(Exists(root / "bin/KestroSet.ini"));
  EXPECT_FALSE(Exists(config / "kestro"));
}

#endif

}  // namespace
}  // namespace kestro
