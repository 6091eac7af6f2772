/*
 * Checks reading, editing and saving of settings text made of sections and key=value lines.
 * FromText and Load build an IniFile in memory, the Write methods change that copy, and only Save
 * touches the disk. Reads take a default, which comes back when a key is absent or its number is
 * malformed. Edits must leave unknown lines, their order and the spelling of existing names alone.
 */
#include "shell/ini_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

TEST(IniFileTest, ReadsValuesExactlyAndNamesInAnyCase) {
  const IniFile file = IniFile::FromText(
      "stamp line\r\n[Settings]\r\nExcludeFix= <,!?)]\r\n  SubLineLength = 40\r\n"
      "[settings]\r\nExcludeFix=second\r\n[Parameters]\nWideLetters=\xE6\xC6\n"
      "Flag=7\nBad=12x\nHex=$1F\nSpace= 12\n");
  // The space after "=" belongs to the value, and of the two Settings sections the earlier one
  // wins over "second".
  EXPECT_EQ(file.ReadString("SETTINGS", "excludefix", "?"), " <,!?)]");  // the first counts
  EXPECT_EQ(file.ReadInteger("Settings", "SubLineLength", 0), 40);       // leading spaces allowed
  EXPECT_EQ(file.ReadString("Parameters", "WideLetters", ""), "\xE6\xC6");
  EXPECT_TRUE(file.ReadBool("Parameters", "Flag", false));
  // "12x" is rejected as a whole, giving the default 5 and not 12.
  EXPECT_EQ(file.ReadInteger("Parameters", "Bad", 5), 5);
  // A leading "$" marks hexadecimal: $1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(file.ReadInteger("Parameters", "Hex", 0), 31);
  EXPECT_EQ(file.ReadInteger("Parameters", "Space", 0), 12);
  EXPECT_EQ(file.ReadString("Parameters", "Missing", "dflt"), "dflt");
  EXPECT_EQ(file.ReadString("Nowhere", "Key", "dflt"), "dflt");
}

TEST(IniFileTest, WritesInPlaceAndKeepsWhatItDoesNotKnow) {
  IniFile file = IniFile::FromText(
      "Tarnwick stamp\r\n[Settings]\r\nDelimiters=,!\r\nUnknown=keep\r\n\r\n[Other]\r\nx=1\r\n");
  file.WriteString("settings", "DELIMITERS", ",!?");
  // A new key joins the end of its section's lines, before the blank line that separates it from
  // [Other].
  file.WriteBool("Settings", "UseExclude", true);
  // The section does not exist yet, so it is added at the end of the text.
  file.WriteInteger("Window", "Top", -20);
  EXPECT_EQ(file.Text(),
            "Tarnwick stamp\r\n[Settings]\r\nDelimiters=,!?\r\nUnknown=keep\r\nUseExclude=1\r\n"
            "\r\n[Other]\r\nx=1\r\n[Window]\r\nTop=-20\r\n");
  // Every value written reads back as written, line breaks apart (a value is one line).
  file.WriteString("Settings", "ExcludeFix", " <,=x ");
  file.WriteString("Settings", "Evil", "a\r\n[Settings]\r\nUseExclude=0");
  EXPECT_EQ(file.ReadString("Settings", "ExcludeFix", ""), " <,=x ");
  EXPECT_TRUE(file.ReadBool("Settings", "UseExclude", false));
  EXPECT_EQ(file.ReadInteger("Window", "Top", 0), -20);
}

TEST(IniFileTest, BinaryTruncatedAndEmptyFilesReadAsDefaults) {
  std::string binary;
  for (int b = 0; b < 256; ++b)
    binary.push_back(static_cast<char>(b));
  // The binary text holds every byte value once, including NUL, line breaks, "=" and "["; the
  // others are empty, an unclosed header and lines with no key name.
  for (const std::string& text :
       {std::string(), binary, std::string("[Sett"), std::string("=\n=")}) {
    const IniFile file = IniFile::FromText(text);
    EXPECT_EQ(file.ReadInteger("Settings", "SubLineLength", 56), 56);
  }
}

TEST(IniFileTest, SaveReplacesTheFileInOneStep) {
  TempFolder folder;
  const std::string path = folder / "KestroSet.ini";
  WriteFile(path, "first\r\n[A]\r\nk=1\r\n");
  IniFile file = IniFile::Load(path);
  ASSERT_TRUE(file.loaded());
  file.WriteInteger("A", "k", 2);
  ASSERT_TRUE(file.Save(path));
  EXPECT_EQ(ReadFile(path), "first\r\n[A]\r\nk=2\r\n");
  // Nothing is left beside it.
  int entries = 0;
  for (const auto& unused : std::filesystem::directory_iterator(folder.path())) {
    (void)unused;
    ++entries;
  }
  // The count of one is the ini file itself, so no temporary file remains.
  EXPECT_EQ(entries, 1);
  // A write-protected file is not replaced.
  ::chmod(path.c_str(), 0444);
  file.WriteInteger("A", "k", 3);
  // Renaming over a file needs write permission on the folder, not on the file, so mode 0444 would
  // not stop a rename by itself; Save has to refuse.
  EXPECT_FALSE(file.Save(path));
  EXPECT_EQ(ReadFile(path), "first\r\n[A]\r\nk=2\r\n");
  EXPECT_FALSE(file.Save(folder / "missing/KestroSet.ini"));
  EXPECT_FALSE(IniFile::Load(folder / "missing.ini").loaded());
}

}  // namespace
}  // namespace kestro
