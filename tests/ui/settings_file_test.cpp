// Where the window reads and writes its settings file: beside the program in a build or
// portable folder, in the user's configuration folder (as Qt names it) when installed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <filesystem>
#include <memory>

#include "shell/ui/main_window.hpp"
#include "support/temp_folder.hpp"
#include "ui/window_support.hpp"

namespace kestro::ui {
namespace {

using namespace test_support;  // the test support

class WindowSettingsFileTest : public ::testing::Test {
 protected:
  WindowSettingsFileTest() : oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    std::filesystem::create_directory(root / "bin");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path()));
  }
  ~WindowSettingsFileTest() override { qputenv("XDG_CONFIG_HOME", oldConfig_); }

  void Install() { std::filesystem::create_directories(root / "share/kestro"); }
  // Opens the window of the program in root/bin/ and closes it again, which saves; what it
  // showed for SubLineLength.
  int OpenAndClose() {
    auto window = std::make_unique<TMainForm>(root / "bin/");
    const int length = window->State().options.sedSubLineLength;
    window->close();
    return length;
  }

  TempFolder root;
  TempFolder config;
  MessageCatcher messages;

 private:
  QByteArray oldConfig_;
};

TEST_F(WindowSettingsFileTest, InstalledWindowReadsAndWritesInXdgConfigHome) {
  Install();
  ASSERT_TRUE(std::filesystem::create_directory(config / "kestro"));
  WriteFile(config / "kestro/KestroSet.ini", "stamp\r\n[Settings]\r\nSubLineLength=33\r\n");
  WriteFile(root / "bin/KestroSet.ini", "stamp\r\n[Settings]\r\nSubLineLength=44\r\n");
  EXPECT_EQ(OpenAndClose(), 33);
  EXPECT_NE(ReadFile(config / "kestro/KestroSet.ini").find("[Window]\r\nTop="), std::string::npos);
  EXPECT_EQ(ReadFile(root / "bin/KestroSet.ini"), "stamp\r\n[Settings]\r\nSubLineLength=44\r\n");
}

TEST_F(WindowSettingsFileTest, InstalledWindowMakesTheFolderOnItsFirstSave) {
  Install();
  OpenAndClose();
  EXPECT_TRUE(Exists(config / "kestro/KestroSet.ini"));
  EXPECT_FALSE(Exists(root / "bin/KestroSet.ini"));
}

TEST_F(WindowSettingsFileTest, WindowInItsBuildFolderKeepsTheFileBesideItself) {
  WriteFile(root / "bin/KestroSet.ini", "stamp\r\n[Settings]\r\nSubLineLength=44\r\n");
  EXPECT_EQ(OpenAndClose(), 44);
  EXPECT_NE(ReadFile(root / "bin/KestroSet.ini").find("[Window]\r\nTop="), std::string::npos);
  EXPECT_TRUE(NamesIn(config.path()).empty());
}

}  // namespace
}  // namespace kestro::ui
