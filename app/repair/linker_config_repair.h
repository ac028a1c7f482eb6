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
  RepairCause Cause = RepairCause::None;  // why it failed; None unless RepairFailed
  std::string CausePath;                  // GBK: the file or folder the cause concerns
};

// Rewrites tools\link.ini in the IDE directory `ideDirectory` (GBK, absolute, with its
// trailing backslash), keeping the active entries the user made in the old file
// (ComposeLinkIniKeeping). The outcome is Repaired or RepairFailed, with the cause of a
// failure and the path it concerns; a failure writes nothing. The directory must hold the
// linker VC98linker\Bin\link.exe as a file and a "tools" folder; an existing link.ini must be
// a plain file that can be read.
//
// When the write is denied access and the process may ask for administrator rights
// (MayAskForElevation, asked of the directory's canonical form, CanonicalDirectory), the
// program is started again elevated to repair exactly this IDE directory, told in that
// form; `promptOwner` (may be null) owns the system's prompt. Only its "repaired" counts,
// and only when link.ini then holds exactly the bytes composed here for the linker of that
// form; a declined prompt is AccessDenied, and the cause it reports by its exit code is
// taken. After a write, a copy of link.ini that file virtualization keeps for the user, when
// it exists, is composed anew from its own entries.
RepairResult RepairIdeDirectory(const std::string& ideDirectory, HWND promptOwner);

// Finds the IDE through the .e association and repairs it (RepairIdeDirectory); NotInstalled,
// with nothing written, when the association names no existing program.
RepairResult LinkerConfigRepair(HWND promptOwner);
