// The exit codes by which the repair-only run, started with administrator rights, tells why
// it failed. The code comes from another process: only the codes listed here name a cause.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <cstdint>
#include <optional>

#include "app/repair/repair_outcome.h"

// The exit code of a failure for `cause`, or nothing for a cause the run cannot meet (None,
// and the causes that only a folder the user named can have): the run then exits with the
// plain failure code of its outcome.
std::optional<std::uint32_t> ExitCodeForCause(RepairCause cause);

// The cause an exit code names, or nothing when it names none (a success, the plain failure
// code, a crash, a process ended from outside, any other number).
std::optional<RepairCause> CauseForExitCode(std::uint32_t code);
