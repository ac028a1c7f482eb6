// Loading a DLL of the system: from the system folder or the side-by-side store, never from
// the program's folder or the current one (where anyone may have put a file of that name).
#pragma once

#include <windows.h>

// The system DLL `name` (a bare file name, "msimg32.dll"), loaded: with the system's own
// restriction to the system folder where it has one (LOAD_LIBRARY_SEARCH_SYSTEM32); else
// from the side-by-side store when the process's activation context names it there (the
// Common Controls 6, the XP family's GDI+), else by its full path in the system folder.
// Null when it cannot be loaded (GetLastError says why) or `name` holds a path.
HMODULE LoadSystemDll(const char* name);

// LOAD_LIBRARY_SEARCH_SYSTEM32: XP's headers lack it.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;
