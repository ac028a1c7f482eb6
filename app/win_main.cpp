#include <windows.h>

#include "app/repair/elevated_repair.h"
#include "app/program_main.h"
#include "app/repair/repair_only_main.h"

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32: XP's headers lack it.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;

// Restricts the search of DLLs loaded by name from now on to the system folder: never the
// program's own folder (a downloads folder, say) nor the current one. Where the system lacks
// SetDefaultDllDirectories (looked up at run time: Windows 7 without its update, Vista, the
// XP family), at least the current folder leaves the search.
void RestrictDllSearch() {
  using DefaultDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto setDefault = reinterpret_cast<DefaultDirectoriesCall>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault && setDefault(kSearchSystemFolderOnly)) return;
  // Looked up too: the first XP release lacks it.
  using DirectoryCall = BOOL(WINAPI*)(LPCSTR);
  const auto setDirectory =
      reinterpret_cast<DirectoryCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
  if (setDirectory) setDirectory("");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  RestrictDllSearch();
  // Started again by the repair to run it with administrator rights: no window at all.
  if (IsRepairArgument(arguments)) return RepairOnlyMain(arguments);
  return ProgramMain();
}
