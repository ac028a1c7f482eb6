// A folder or file the user names as the IDE (dropped onto the window, or given at start),
// checked and turned into the IDE directory that the repair takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/repair/repair_outcome.h"

struct IdeChoice {
  std::optional<std::string> Directory;  // GBK, absolute, with its trailing backslash: taken
  RepairCause Cause = RepairCause::None;  // why not, when not taken
  std::string CausePath;                  // GBK; empty when the path cannot be spelt in GBK
};

// What `path` (UTF-16, as the system hands it over) names: the IDE folder itself, or a file
// at its top level (its e.exe, say), whose folder is then the IDE's. Refused with its cause:
// an empty path or one that names nothing (PathMissing, a drive that is gone too), a path of
// MAX_PATH characters or more (PathTooLong), one the system's code page cannot spell
// (PathNotGbk: the repair works with GBK paths), a network share or drive (NetworkPath), a
// folder without VC98linker\Bin\link.exe as a file (LinkerMissing) or without a "tools"
// folder (ToolsMissing). Nothing is written.
IdeChoice ChooseIde(const std::wstring& path);

// The first of `paths` that names an IDE; when none does, the refusal of the first one. At
// most kMaxIdeCandidates of them are looked at.
inline constexpr std::size_t kMaxIdeCandidates = 256;
IdeChoice ChooseIdeAmong(const std::vector<std::wstring>& paths);
