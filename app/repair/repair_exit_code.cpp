/*
 * Translates failure causes to and from process exit codes through one table, searched linearly in
 * both directions. Each cause and each code appears only once, so
 * CauseForExitCode(ExitCodeForCause(c)) gives back c for every listed cause.
 */
#include "app/repair/repair_exit_code.h"

namespace {

struct CauseCode {
  RepairCause Cause;
  std::uint32_t Code;
};

// Apart from the outcome codes (10 to 12) and from small codes a crashed start may leave.
constexpr CauseCode kCauseCodes[] = {
    {RepairCause::LinkerMissing, 20},   {RepairCause::ToolsMissing, 21},    {RepairCause::LinkIniInUse, 22},
    {RepairCause::NotPlainFile, 23},    {RepairCause::LinkIniReadOnly, 24}, {RepairCause::OldUnreadable, 25},
    {RepairCause::AccessDenied, 26},    {RepairCause::NamesTaken, 27},      {RepairCause::WriteFailed, 28},
};

}  // namespace

std::optional<std::uint32_t> ExitCodeForCause(RepairCause cause) {
  for (const CauseCode& entry : kCauseCodes) {
    // Unlisted causes, such as ElevatedFailed or the path causes, give nothing.
    if (entry.Cause == cause) return entry.Code;
  }
  return std::nullopt;
}

std::optional<RepairCause> CauseForExitCode(std::uint32_t code) {
  for (const CauseCode& entry : kCauseCodes) {
    if (entry.Code == code) return entry.Cause;
  }
  return std::nullopt;
}
