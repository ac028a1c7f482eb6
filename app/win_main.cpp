#include <windows.h>

#include "app/repair/elevated_repair.h"
#include "app/program_main.h"
#include "app/repair/repair_only_main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  // Started again by the repair to run it with administrator rights: no window at all.
  if (IsRepairArgument(arguments)) return RepairOnlyMain(arguments);
  return ProgramMain();
}
