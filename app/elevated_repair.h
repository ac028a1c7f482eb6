// The repair run again with administrator rights, for an IDE installed where the user may
// not write (under "Program Files", say). The program itself keeps starting as invoker:
// only the repair asks, and only when it was denied access.
#pragma once

#include <windows.h>

#include <string>

#include "app/repair_outcome.h"

// The command-line argument with which the program starts itself to run the repair alone,
// without any window. Only this exact form is taken.
inline constexpr const char* kRepairArgument = "/repair-link-ini";

// True when `arguments` (the command line after the program's name) is exactly
// kRepairArgument.
bool IsRepairArgument(const char* arguments);

// Marks this process as the repair-only run (started with kRepairArgument), which never
// asks for elevation itself; IsRepairOnlyRun tells it.
void MarkRepairOnlyRun();
bool IsRepairOnlyRun();

// The exit codes of a repair-only run, one per outcome. Any other code (a crash, an
// ended process) reads as RepairFailed.
DWORD ExitCodeForOutcome(RepairOutcome outcome);
RepairOutcome OutcomeForExitCode(DWORD code);

// True when a repair that was denied access may ask for administrator rights: on a system
// that knows elevation (major version 6 and above), in a process that is not elevated,
// and not in a repair-only run.
bool MayAskForElevation();

// Starts this program elevated with kRepairArgument and waits for it, with this thread's
// windows disabled and still painting; returns the outcome it reports. When the user
// declines or the start fails, the outcome is RepairFailed (nothing was written).
RepairOutcome RepairElevated();

namespace elevated_repair_detail {

// Whether this process runs elevated (its token's TokenElevation by default).
using ElevationQuery = bool (*)();
extern ElevationQuery IsProcessElevated;

// Starts `program` with `arguments`, asking for elevation ("runas" through
// ShellExecuteExA by default), its prompt owned by `owner`. The process handle, or null
// with the system's error in *error (ERROR_CANCELLED when the user declined).
using ElevatedStart = HANDLE (*)(const std::string& program, const char* arguments, HWND owner, DWORD* error);
extern ElevatedStart StartElevated;

// The program file to start: this process's own by default.
using ProgramQuery = std::string (*)();
extern ProgramQuery ProgramFile;

}  // namespace elevated_repair_detail
