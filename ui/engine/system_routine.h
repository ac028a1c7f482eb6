// Routines the program reaches at run time instead of importing them: systems that lack them
// (the Windows XP family, Windows 7 without its update) must still be able to start it.
#pragma once

#include <windows.h>

// `name` in `module` as a pointer of the routine's type `Routine`; null when `module` is null
// or lacks it.
template <typename Routine>
Routine FindRoutine(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// `name` in a module the process has already loaded ("kernel32.dll", "user32.dll"); null
// when that module is not loaded or lacks it.
template <typename Routine>
Routine FindLoadedRoutine(const char* module, const char* name) {
  return FindRoutine<Routine>(GetModuleHandleA(module), name);
}
