// The program's main job: point the IDE's linker configuration at the linker
// shipped in the IDE's own directory.
#pragma once

#include "app/repair_outcome.h"

#include <optional>
#include <string>


// The directory of the program that opens .e files, with its trailing
// backslash (empty when the program path has no backslash), or nothing when
// the association is missing or names no existing file.
std::optional<std::string> FindIdeDirectory();

// Finds the IDE, sets IdeDirectory, LinkerPath and LinkIniPath, and rewrites
// tools\link.ini in the IDE's directory, keeping the active entries the user made in the
// old file (ComposeLinkIniKeeping). On NotInstalled nothing is written and the three paths
// keep their values. When LinkerPath names no file, or an existing link.ini cannot be
// read, the outcome is RepairFailed and nothing is written.
//
// When the write is denied access and the process may ask for administrator rights
// (MayAskForElevation), the program is started again elevated to repair exactly this IDE
// directory. Only its "repaired" counts, and only when link.ini then holds exactly the
// bytes composed here; anything else, a declined prompt included, is RepairFailed. After a
// write, a copy of link.ini that file virtualization keeps for the user is given the same
// bytes when it exists.
RepairOutcome LinkerConfigRepair();

// What the user is told about an outcome.
struct RepairMessage {
  const char* Text;     // GBK
  const char* Caption;  // GBK; nullptr: the message box's default caption
  unsigned IconKind;    // MB_ICONERROR or MB_ICONINFORMATION
};

RepairMessage RepairMessageFor(RepairOutcome outcome);
