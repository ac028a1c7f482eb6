// The repair run again with administrator rights, for an IDE installed where the user may
// not write (under "Program Files", say). The program itself keeps starting as invoker:
// only the repair asks, and only when it was denied access.
//
// The window tells the program it starts which IDE directory to repair (RepairArguments);
// that run reads no registry and follows no association of its own (RepairOnlyMain).
#pragma once

#include <windows.h>

#include <string>

#include "app/repair/repair_argument.h"
#include "app/repair/repair_outcome.h"

// The exit codes of a repair-only run, one per outcome. Any other code (a crash, an
// ended process) reads as RepairFailed.
DWORD ExitCodeForOutcome(RepairOutcome outcome);
RepairOutcome OutcomeForExitCode(DWORD code);

// What the process's token says about asking for administrator rights.
struct TokenRights {
  bool ElevationKnown = false;  // the system knows elevation (TokenElevationType answers)
  DWORD ElevationType = 0;      // TOKEN_ELEVATION_TYPE: 1 default, 2 full, 3 limited
  bool Administrator = false;   // the token is an enabled member of the Administrators group
};

// Whether a process with `rights` may gain rights by asking: a limited token (an
// administrator's under UAC), or a standard user's token (over-the-shoulder elevation).
// Not a full token, not an administrator's own default token (UAC switched off), and not a
// system that knows no elevation. The system's version number plays no part: the
// compatibility modes lower it.
bool TokenMayElevate(const TokenRights& rights);

// True when a repair that was denied access may ask for administrator rights: the
// process's own token (TokenMayElevate), and the IDE directory `ideDirectory` is an
// absolute path on a drive that is not a network drive (elevation adds no rights on a share).
bool MayAskForElevation(const std::string& ideDirectory);

// Starts this program elevated with RepairArguments(ideDirectory), the system's prompt owned
// by `promptOwner` (may be null), and waits for it, with this thread's windows disabled and
// still painting. Returns None when it reports Repaired, the cause its exit code names
// (CauseForExitCode), and ElevatedFailed for any other code. When the user declines, the
// cause is AccessDenied; when the start fails otherwise, ElevatedFailed (nothing was written).
RepairCause RepairElevated(const std::string& ideDirectory, HWND promptOwner);

// True while RepairElevated waits for the program it started.
bool IsWaitingForElevatedRepair();

// A quit request (WM_QUIT) that reached the thread while RepairElevated waited is kept, so
// that it cannot end the message box of the outcome before it is seen; this posts it again.
// The window calls it once the outcome has been shown.
void PostQuitKeptDuringWait();

namespace elevated_repair_detail {

// The process's token (OpenProcessToken and GetTokenInformation by default).
using TokenQuery = TokenRights (*)();
extern TokenQuery ProcessToken;

// Starts `program` with `arguments`, asking for elevation ("runas" through
// ShellExecuteExA by default), its prompt owned by `owner`. The process handle, or null
// with the system's error in *error (ERROR_CANCELLED when the user declined).
using ElevatedStart = HANDLE (*)(const std::string& program, const char* arguments, HWND owner, DWORD* error);
extern ElevatedStart StartElevated;

// The program file to start: this process's own by default.
using ProgramQuery = std::string (*)();
extern ProgramQuery ProgramFile;

}  // namespace elevated_repair_detail
