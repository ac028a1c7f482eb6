// Why a step of the repair refused or failed, in the terms the user is told (RepairCause).
#pragma once

#include <string>

#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/repair_outcome.h"

// Whether the IDE directory `directory` (GBK, with its trailing separator) holds what a repair
// needs: VC98linker\Bin\link.exe as a file (LinkerMissing) and a folder "tools", or a link in
// its place (ToolsMissing). None when it does; nothing is written either way.
RepairCause IdeFolderCause(const std::string& directory);

// The path a cause of IdeFolderCause concerns: the linker or the tools folder of `directory`.
std::string IdeFolderCausePath(const std::string& directory, RepairCause cause);

// NotPlainFile when the existing `linkIni` is a directory, a link or a hard link of a file
// elsewhere; None when it is absent or a plain file.
RepairCause ExistingLinkIniCause(const std::string& linkIni);

// The cause of an old link.ini that could not be read (None for Absent, Read, TooLarge).
RepairCause CauseOfRead(OldFileRead read);

// The cause of a write that did not succeed (None for Written).
RepairCause CauseOfWrite(WriteResult result);
