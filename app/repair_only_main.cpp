/*
 * Marks the run as repair-only first, then exits with the repair outcome's code.
 */
#include "app/repair_only_main.h"

#include "app/elevated_repair.h"
#include "app/linker_config_repair.h"

int RepairOnlyMain() {
  MarkRepairOnlyRun();
  return static_cast<int>(ExitCodeForOutcome(LinkerConfigRepair()));
}
