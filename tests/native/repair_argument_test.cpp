#include "app/repair/repair_argument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Directories with every kind of byte a GBK path may hold: trail bytes that are a
// backslash or a quote, blanks, a percent sign, the highest bytes.
TEST(RepairArgumentTest, EveryDirectoryComesBackByteForByte) {
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
  for (const std::string& directory :
       {std::string("C:\\Program Files (x86)\\IDE\\"), std::string("C:\\\x9c\x5c\\\x81\"x\\"),
        std::string("D:/a \"b\" %PATH%/"), everyByte}) {
    const std::string arguments = RepairArguments(directory);
    EXPECT_TRUE(IsRepairArgument(arguments.c_str()));
    // Nothing in the command line but the switch, one blank, quotes and digits.
    EXPECT_EQ(arguments.find_first_not_of("0123456789ABCDEF\"", 18), std::string::npos);
    EXPECT_EQ(RepairDirectoryOf(arguments), directory);
  }
  EXPECT_EQ(RepairArguments("C:\\"), "/repair-link-ini \"433A5C\"");
}

TEST(RepairArgumentTest, OnlyTheExactFormNamesADirectory) {
  struct Case {
    const char* Arguments;
    bool RepairRun;  // the repair-only run starts (and fails when no directory is named)
  };
  const Case cases[] = {
      {"/repair-link-ini", true},
      {"/repair-link-ini \"\"", true},
      {"/repair-link-ini \"433A5C", true},
      {"/repair-link-ini \"433A5\"", true},
      {"/repair-link-ini \"433a5c\"", true},
      {"/repair-link-ini \"43 3A5C\"", true},
      {"/repair-link-ini \"433A5C\" ", true},
      {"/repair-link-ini \"433A5C\"\"", true},
      {"/repair-link-ini \"433A005C\"", true},
      {"/repair-link-ini \"G33A5C\"", true},
      {"/repair-link-ini  \"433A5C\"", false},
      {"/repair-link-ini 433A5C", false},
      {"/repair-link-ini C:\\IDE\\", false},
      {"/REPAIR-LINK-INI \"433A5C\"", false},
      {"\"/repair-link-ini\" \"433A5C\"", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRepairArgument(c.Arguments), c.RepairRun) << c.Arguments;
    EXPECT_EQ(RepairDirectoryOf(c.Arguments), std::nullopt) << c.Arguments;
  }
  EXPECT_FALSE(IsRepairArgument(nullptr));
}

}  // namespace
