// The exit codes of the repair-only run: the window trusts only those that name a cause.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "app/repair/repair_exit_code.h"

namespace {

TEST(RepairExitCodeTest, EachCauseTheRunMeetsCrossesAndNothingElseNamesOne) {
  // What the run itself can meet: each has a code of its own that reads back as that cause.
  const RepairCause crossing[] = {RepairCause::LinkerMissing,   RepairCause::ToolsMissing,
                                  RepairCause::LinkIniInUse,    RepairCause::NotPlainFile,
                                  RepairCause::LinkIniReadOnly, RepairCause::OldUnreadable,
                                  RepairCause::AccessDenied,    RepairCause::NamesTaken,
                                  RepairCause::WriteFailed};
  std::set<std::uint32_t> codes;
  for (RepairCause cause : crossing) {
    const std::optional<std::uint32_t> code = ExitCodeForCause(cause);
    ASSERT_TRUE(code) << static_cast<int>(cause);
    EXPECT_EQ(CauseForExitCode(*code), cause);
    // Apart from the outcome codes and the codes a crashed or plainly failed start leaves.
    EXPECT_GT(*code, 12u);
    codes.insert(*code);
  }
  EXPECT_EQ(codes.size(), std::size(crossing));

  // What only the window or the user's naming can meet has no code: the run's plain failure.
  for (RepairCause cause : {RepairCause::None, RepairCause::ElevatedFailed, RepairCause::VirtualStoreFailed,
                            RepairCause::PathTooLong, RepairCause::PathNotGbk, RepairCause::NetworkPath,
                            RepairCause::PathMissing}) {
    EXPECT_FALSE(ExitCodeForCause(cause)) << static_cast<int>(cause);
  }
  // Codes from elsewhere: success, the outcome codes, a crash, an ended process, neighbours.
  for (std::uint32_t code : {0u, 1u, 3u, 10u, 11u, 12u, 19u, 29u, 259u, 0xC0000005u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(CauseForExitCode(code)) << code;
  }
}

}  // namespace
