// The 32-bit program's own entry for GetTickCount64 in place of the system's import.
//
// The C++ run time's thread library calls GetTickCount64, which Windows Vista added; an
// import of it keeps the program from starting on the Windows XP family. The library calls
// through the import's address slot, so the program defines that slot itself: it holds a
// routine that takes the system's GetTickCount64 where there is one, and otherwise counts
// on from GetTickCount, carrying its wrap-arounds. Linked into the shipped program only.
#include <windows.h>

#include "ui/engine/system_routine.h"

#if defined(__i386__)

namespace {

ULONGLONG WINAPI TickCount64() {
  using Routine = ULONGLONG(WINAPI*)();
  static const Routine system = FindLoadedRoutine<Routine>("kernel32.dll", "GetTickCount64");
  if (system) return system();
  // One thread at a time calls this in practice; a lost race only repeats a wrap count.
  static DWORD last = 0;
  static ULONGLONG wraps = 0;
  const DWORD now = GetTickCount();
  if (now < last) wraps += 1ULL << 32;
  last = now;
  return wraps + now;
}

}  // namespace

// The import slot's name as the 32-bit thread library refers to it.
extern "C" {
ULONGLONG(WINAPI* TickCount64Slot)() __asm__("__imp__GetTickCount64@0") = TickCount64;
}

#endif
