#include "operations/subtitle_lines.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

TEST(SubtitleLinesTest, LeadingSpaceAndDialogDashBehindOptionalTags) {
  struct Case {
    std::string line;
    bool leadingSpace;
    bool dialogDash;
  } cases[] = {
      {"", false, false},         {" ", true, false},
      {" text", true, false},     {"-text", false, true},
      {"- text", false, true},    {"<i> x", true, false},
      {"<I> x", true, false},     {"{Y:B} x", true, false},
      {"{y:i}-x", false, true},   {"<b>-x", false, true},
      {"<B>-", false, true},      {"<i>", false, false},    // a tag alone has nothing behind it
      {"<i>x", false, false},     {"<u> x", false, false},  // not an opening style tag
      {"</i> x", false, false},   {"x -y", false, false},
      {"\x96text", false, false},  // an en dash is not the hyphen-minus
      {"<i><i> x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasLeadingSpace(c.line), c.leadingSpace) << "'" << c.line << "'";
    EXPECT_EQ(HasDialogDash(c.line), c.dialogDash) << "'" << c.line << "'";
  }
}

}  // namespace
}  // namespace kestro
