// What the repair-only run, started with administrator rights, accepts to write.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/engine/win32_owners.h"

// The IDE directory a repair-only run was told, checked and held for the length of the run.
class RepairTarget {
 public:
  // Accepts `directory` (GBK, ending with a separator) only when:
  //   - it is an absolute path on a local drive (not a network drive, no "." or ".." part);
  //   - it holds VC98linker\Bin\link.exe as a file and a folder "tools";
  //   - no folder from the drive's root down to "tools", nor "tools\link.ini" when it exists,
  //     is a reparse point (a junction or a symbolic link), asked of the handle and of the
  //     path; an existing "tools\link.ini" is a plain file of one link (IsPlainFileIn).
  // Every folder of that chain stays open for traversing, not shared for deleting, until the
  // object goes: none of them can be renamed or replaced by a link while the run writes.
  explicit RepairTarget(const std::string& directory);

  RepairTarget(const RepairTarget&) = delete;
  RepairTarget& operator=(const RepairTarget&) = delete;

  bool Accepted() const { return Accepted_; }
  // <directory>VC98linker\Bin\link.exe and <directory>tools\link.ini.
  const std::string& LinkerPath() const { return LinkerPath_; }
  const std::string& LinkIniPath() const { return LinkIniPath_; }
  // The "tools" folder, held open: what is asked of the folder of link.ini is asked of it,
  // never of its name. Null when the directory was not accepted.
  HANDLE ToolsFolder() const { return Accepted_ ? Held_.back().Get() : nullptr; }

 private:
  bool HoldFolder(const std::string& path);

  bool Accepted_ = false;
  std::string LinkerPath_;
  std::string LinkIniPath_;
  std::vector<KernelHandleOwner> Held_;
};
