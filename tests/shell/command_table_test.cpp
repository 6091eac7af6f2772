/*
 * Checks the shell's command table and its lookup of text pages. The first test walks the commands
 * and collects names and controls in sets, so a repeated value shows up as a failed insert. The
 * others look pages up by name and ask for the conversion code between two of them, where an empty
 * result means there is no such conversion.
 */
#include "shell/command_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace kestro {
namespace {

TEST(CommandTableTest, EveryCommandHasOneRowAndANameOfItsOwn) {
  std::set<std::string_view> names;
  std::set<std::string_view> controls;
  for (const ShellCommand command :
       {ShellCommand::kFixDelimiters, ShellCommand::kCorrection, ShellCommand::kToOneLine,
        ShellCommand::kSetLength, ShellCommand::kTestLength, ShellCommand::kSpellCheck,
        ShellCommand::kConvert, ShellCommand::kUnixToDos, ShellCommand::kHtmlSpaceFix,
        ShellCommand::kAllInOne, ShellCommand::kRenameOut, ShellCommand::kDelete}) {
    const CommandRow& row = CommandRowOf(command);
    EXPECT_EQ(row.command, command);
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // Several rows may have no control, so empty ones stay out of the uniqueness check.
    if (!row.control.empty()) {
      EXPECT_TRUE(controls.insert(row.control).second) << row.control;
    }
    EXPECT_NE(row.run, nullptr) << row.name;
  }
  // The command list above is written by hand, so this ties it to the table: twelve distinct names
  // must meet twelve rows, and a row whose command is not in the list fails here.
  EXPECT_EQ(CommandRows().size(), names.size());
}

// The window's conversion menu had these codes written out; they now come from the pages.
TEST(CommandTableTest, ConversionsBetweenPages) {
  struct Case {
    std::string_view from, to;
    std::optional<ConversionType> code;
  } cases[] = {
      {"win1251", "iso-8859-5", 18},
      {"win1251", "cp866", 17},
      {"win1251", "koi8-r", 19},
      {"win1251", "mac", 20},
      {"win1251", "utf8", kWin1251ToUtf8},
      {"iso-8859-5", "win1251", 8},
      {"cp866", "win1251", 4},
      {"koi8-r", "win1251", 12},
      {"mac", "win1251", 16},
      {"utf8", "win1251", kUtf8ToWin1251},
      {"cp866", "koi8-r", 2},
      {"koi8-r", "koi8-r", std::nullopt},
      {"utf8", "utf8", std::nullopt},
      {"cp866", "utf8", std::nullopt},
      {"utf8", "mac", std::nullopt},
  };
  for (const Case& c : cases) {
    const TextPage* from = FindTextPage(c.from);
    const TextPage* to = FindTextPage(c.to);
    ASSERT_NE(from, nullptr) << c.from;
    ASSERT_NE(to, nullptr) << c.to;
    EXPECT_EQ(ConversionBetween(*from, *to), c.code) << c.from << " to " << c.to;
  }
}

TEST(CommandTableTest, PagesAreFoundInAnyLetterCase) {
  ASSERT_NE(FindTextPage("KOI8-R"), nullptr);
  EXPECT_EQ(FindTextPage("KOI8-R")->codePage, CyrillicCodePage::kKoi8R);
  // A page can be known and yet carry no code page.
  EXPECT_EQ(FindTextPage("Utf8")->codePage, std::nullopt);
  EXPECT_EQ(FindTextPage("latin1"), nullptr);
  EXPECT_EQ(FindTextPage(""), nullptr);
}

}  // namespace
}  // namespace kestro
