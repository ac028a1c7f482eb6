#include <windows.h>

#include "app/repair/elevated_repair.h"
#include "app/program_main.h"
#include "app/repair/repair_only_main.h"
#include "ui/engine/system_dll.h"
#include "ui/engine/system_routine.h"

namespace {

// Restricts the search of DLLs loaded by name from now on to the system folder: never the
// program's own folder (a downloads folder, say) nor the current one. Where the system lacks
// SetDefaultDllDirectories (looked up at run time: Windows 7 without its update, Vista, the
// XP family), at least the current folder leaves the search.
void RestrictDllSearch() {
  using DefaultDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const auto setDefault = FindLoadedRoutine<DefaultDirectoriesCall>("kernel32.dll", "SetDefaultDllDirectories");
  if (setDefault && setDefault(kSearchSystemFolderOnly)) return;
  // Looked up too: the first XP release lacks it.
  using DirectoryCall = BOOL(WINAPI*)(LPCSTR);
  const auto setDirectory = FindLoadedRoutine<DirectoryCall>("kernel32.dll", "SetDllDirectoryA");
  if (setDirectory) setDirectory("");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  RestrictDllSearch();
  // Started again by the repair to run it with administrator rights: no window at all.
  if (IsRepairArgument(arguments)) return RepairOnlyMain(arguments);
  return ProgramMain();
}
