/*
 * Starts this program again with elevation to repair one IDE directory, waits for it to end, and
 * turns its exit code back into a repair cause. The token query, the elevated start and the
 * program-file query are reached only through the function pointers in elevated_repair_detail,
 * which point at the system-backed routines here unless reassigned. The file-scope flags Waiting,
 * QuitKept and QuitKeptCode are set during RepairElevated's wait and read afterwards by
 * IsWaitingForElevatedRepair and PostQuitKeptDuringWait, so the window must call
 * PostQuitKeptDuringWait after showing the outcome or a quit taken during the wait is never
 * delivered.
 */
#include "app/repair/elevated_repair.h"

#include <shellapi.h>

#include <cstring>
#include <vector>

#include "app/repair/ide_command.h"
#include "app/repair/repair_exit_code.h"
#include "ui/engine/scope_exit.h"
#include "ui/engine/win32_owners.h"

namespace elevated_repair_detail {

namespace {

TokenRights OwnToken() {
  TokenRights rights;
  HANDLE opened = nullptr;
  // When the token cannot be opened every field keeps its default, so ElevationKnown stays false
  // and TokenMayElevate answers no.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &opened)) return rights;
  const KernelHandleOwner token{opened};
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  // A system without elevation does not know the information class.
  rights.ElevationKnown = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size) != FALSE;
  // On a failed query `type` is still TokenElevationTypeDefault, but ElevationKnown being false is
  // what decides then.
  rights.ElevationType = static_cast<DWORD>(type);
  // Membership is asked of an impersonation token, as CheckTokenMembership wants one.
  HANDLE duplicated = nullptr;
  if (DuplicateToken(token, SecurityIdentification, &duplicated)) {
    const KernelHandleOwner identification{duplicated};
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                 &administrators)) {
      BOOL member = FALSE;
      // Administrator is true only when the check itself succeeds and reports membership.
      rights.Administrator = CheckTokenMembership(identification, administrators, &member) && member;
      FreeSid(administrators);
    }
  }
  return rights;
}

HANDLE ShellStartElevated(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  // The repair may write relative to the current directory: the new process starts there too.
  std::string directory(MAX_PATH + 1, '\0');
  const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
  // A result of 0 (failure) or one not below the buffer size (the size it would need) leaves the
  // text empty, so lpDirectory is null and the shell picks the directory.
  directory.resize(length < directory.size() ? length : 0);
  SHELLEXECUTEINFOA request{};
  request.cbSize = sizeof request;
  // NOCLOSEPROCESS returns the handle the wait needs, FLAG_NO_UI keeps the shell's own error boxes
  // away, and NOASYNC makes the call finish before it returns.
  request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  request.hwnd = owner;
  request.lpVerb = "runas";
  request.lpFile = program.c_str();
  request.lpParameters = arguments;
  request.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  request.nShow = SW_HIDE;
  if (!ShellExecuteExA(&request)) {
    *error = GetLastError();
    return nullptr;
  }
  // A success without a process handle still gives the caller a nonzero error to go with the null.
  if (!request.hProcess) *error = ERROR_INVALID_HANDLE;
  return request.hProcess;
}

std::string OwnProgramFile() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    // GetModuleFileNameA truncates and returns the buffer size when the path does not fit, so the
    // buffer doubles and the call is repeated: 260, 520, 1040 and so on.
    path.resize(path.size() * 2);
  }
}

}  // namespace

// Non-const pointers, so other code can rebind them; the defaults are the routines above.
TokenQuery ProcessToken = OwnToken;
ElevatedStart StartElevated = ShellStartElevated;
ProgramQuery ProgramFile = OwnProgramFile;

}  // namespace elevated_repair_detail

namespace {

namespace detail = elevated_repair_detail;

constexpr DWORD kNotInstalledCode = 10;
constexpr DWORD kRepairedCode = 11;
constexpr DWORD kRepairFailedCode = 12;

bool Waiting = false;
// A quit that came while waiting, kept until the outcome has been shown.
bool QuitKept = false;
WPARAM QuitKeptCode = 0;

BOOL CALLBACK DisableWindow(HWND window, LPARAM disabled) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    reinterpret_cast<std::vector<HWND>*>(disabled)->push_back(window);
  }
  return TRUE;
}

// Waits for `process` to end while this thread's windows, disabled as under a message
// box, go on painting. A quit request is kept for PostQuitKeptDuringWait.
DWORD WaitWithWindowsDisabled(HANDLE process) {
  // The ScopeExit clears Waiting on every way out of this function.
  Waiting = true;
  const ScopeExit waited{[] { Waiting = false; }};
  std::vector<HWND> disabled;
  // Only windows that are visible and enabled are disabled and recorded, so windows that were
  // already disabled stay disabled afterwards.
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
    // WAIT_OBJECT_0 means the process ended and WAIT_OBJECT_0 + 1 that input arrived; any other
    // result falls back to a plain blocking wait without pumping.
    if (woke == WAIT_OBJECT_0) break;
    if (woke != WAIT_OBJECT_0 + 1) {
      WaitForSingleObject(process, INFINITE);
      break;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        QuitKept = true;
        QuitKeptCode = message.wParam;
        // The quit is held instead of ending the pump; a second quit replaces the kept code.
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  for (HWND window : disabled) {
    // Windows destroyed during the wait are skipped.
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  DWORD code = STILL_ACTIVE;
  // An unreadable exit code stays STILL_ACTIVE, which is neither the not-installed nor the
  // repaired code and so reads as RepairFailed.
  if (!GetExitCodeProcess(process, &code)) code = STILL_ACTIVE;
  return code;
}

}  // namespace

DWORD ExitCodeForOutcome(RepairOutcome outcome) {
  switch (outcome) {
    case RepairOutcome::NotInstalled:
      return kNotInstalledCode;
    case RepairOutcome::Repaired:
      return kRepairedCode;
    case RepairOutcome::RepairFailed:
      break;
  }
  return kRepairFailedCode;
}

RepairOutcome OutcomeForExitCode(DWORD code) {
  if (code == kNotInstalledCode) return RepairOutcome::NotInstalled;
  if (code == kRepairedCode) return RepairOutcome::Repaired;
  return RepairOutcome::RepairFailed;
}

bool TokenMayElevate(const TokenRights& rights) {
  if (!rights.ElevationKnown) return false;
  // Limited is true and Full false; for the default type membership decides: a standard user may
  // ask, an administrator with UAC off may not.
  if (rights.ElevationType == TokenElevationTypeLimited) return true;
  if (rights.ElevationType == TokenElevationTypeFull) return false;
  return !rights.Administrator;
}

bool MayAskForElevation(const std::string& ideDirectory) {
  if (!IsAbsoluteDrivePath(ideDirectory)) return false;
  // IsAbsoluteDrivePath has ensured the text starts "X:", so this gives a root such as "C:\".
  const std::string root = ideDirectory.substr(0, 2) + "\\";
  if (GetDriveTypeA(root.c_str()) == DRIVE_REMOTE) return false;
  return TokenMayElevate(detail::ProcessToken());
}

RepairCause RepairElevated(const std::string& ideDirectory, HWND promptOwner) {
  const std::string program = detail::ProgramFile();
  if (program.empty()) return RepairCause::ElevatedFailed;
  const std::string arguments = RepairArguments(ideDirectory);
  DWORD error = 0;
  const KernelHandleOwner process{detail::StartElevated(program, arguments.c_str(), promptOwner, &error)};
  // ERROR_CANCELLED, the declined prompt, reads as AccessDenied; every other start failure as
  // ElevatedFailed.
  if (!process) return error == ERROR_CANCELLED ? RepairCause::AccessDenied : RepairCause::ElevatedFailed;
  // The run was told one directory: "not installed" from it is no answer about this IDE.
  const DWORD code = WaitWithWindowsDisabled(process);
  if (OutcomeForExitCode(code) == RepairOutcome::Repaired) return RepairCause::None;
  // Only a Repaired code returns None; any other code gives the cause CauseForExitCode names, or
  // ElevatedFailed when it names none.
  return CauseForExitCode(code).value_or(RepairCause::ElevatedFailed);
}

bool IsWaitingForElevatedRepair() { return Waiting; }

void PostQuitKeptDuringWait() {
  if (!QuitKept) return;
  QuitKept = false;
  // The flag is cleared first, so a second call posts nothing.
  PostQuitMessage(static_cast<int>(QuitKeptCode));
}
