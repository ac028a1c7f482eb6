#include "ui/engine/system_dll.h"

#include "ui/engine/system_routine.h"

#include <cstring>
#include <string>

namespace {

// The LOAD_LIBRARY_SEARCH_* flags are known where AddDllDirectory is (Windows 8, and
// Windows 7 and Vista with their update); elsewhere LoadLibraryEx refuses them.
bool SearchFlagsKnown() {
  static const bool known = FindLoadedRoutine<FARPROC>("kernel32.dll", "AddDllDirectory") != nullptr;
  return known;
}

// True when the activation context in effect (the program's manifest, the system's default
// one) maps `name` to a copy in the side-by-side store: the loader takes that copy for the
// bare name before it searches any folder.
bool InSideBySideStore(const char* name) {
  ACTCTX_SECTION_KEYED_DATA_2600 data{};
  data.cbSize = sizeof data;  // the XP family's size; later systems take it too
  return FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name,
                                  reinterpret_cast<PACTCTX_SECTION_KEYED_DATA>(&data)) != FALSE;
}

}  // namespace

HMODULE LoadSystemDll(const char* name) {
  if (!name || !*name || std::strpbrk(name, "\\/:")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (SearchFlagsKnown()) return LoadLibraryExA(name, nullptr, kSearchSystemFolderOnly);
  if (InSideBySideStore(name)) return LoadLibraryA(name);
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string path(folder, length);
  if (path.back() != '\\') path += '\\';
  path += name;
  return LoadLibraryA(path.c_str());
}
