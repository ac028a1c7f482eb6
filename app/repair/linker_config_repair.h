// The program's main job: point the IDE's linker configuration at the linker
// shipped in the IDE's own directory.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/repair/repair_outcome.h"

// The directory of the program that opens .e files, with its trailing
// backslash (empty when the program path has no backslash), or nothing when
// the association is missing or names no existing file.
std::optional<std::string> FindIdeDirectory();

// What a repair found and came to. The paths are empty when no IDE was found.
struct RepairResult {
  RepairOutcome Outcome = RepairOutcome::NotInstalled;
  std::string IdeDirectory;  // GBK, with its trailing backslash
  std::string LinkerPath;    // <IdeDirectory>VC98linker\Bin\link.exe
  std::string LinkIniPath;   // <IdeDirectory>tools\link.ini
};

// Finds the IDE and rewrites tools\link.ini in the IDE's directory, keeping the active
// entries the user made in the old file (ComposeLinkIniKeeping). On NotInstalled nothing is
// written. When the linker names no file, or an existing link.ini cannot be read, the
// outcome is RepairFailed and nothing is written.
//
// When the write is denied access and the process may ask for administrator rights
// (MayAskForElevation, asked of the directory's canonical form, CanonicalDirectory), the
// program is started again elevated to repair exactly this IDE directory, told in that
// form; `promptOwner` (may be null) owns the system's prompt. Only its "repaired" counts,
// and only when link.ini then holds exactly the bytes composed here for the linker of that
// form; anything else, a declined prompt included, is RepairFailed. After a write, a copy
// of link.ini that file virtualization keeps for the user, when it exists, is composed anew
// from its own entries.
RepairResult LinkerConfigRepair(HWND promptOwner);
