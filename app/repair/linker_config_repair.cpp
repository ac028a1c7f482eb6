#include "app/repair/linker_config_repair.h"

#include <windows.h>

#include "app/repair/canonical_directory.h"
#include "app/repair/elevated_repair.h"
#include "app/repair/ide_command.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/registry_text.h"
#include "app/repair/virtual_store_path.h"

namespace {

// Where the linker and link.ini lie in an IDE directory.
constexpr char kLinkerInIde[] = "VC98linker\\Bin\\link.exe";
constexpr char kLinkIniInIde[] = "tools\\link.ini";

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The drive of the system folder, "C:".
std::string SystemDrive() {
  char windows[MAX_PATH + 1] = {};
  const UINT length = GetSystemWindowsDirectoryA(windows, sizeof windows);
  if (length < 2 || length >= sizeof windows) return {};
  return std::string(windows, 2);
}

// A program without a manifest (as the IDE may be) that once wrote `path` under file
// virtualization left a copy of its own in the user's VirtualStore, and reads that copy in
// place of the real file from then on: the settings the user made are in it. An existing
// copy is composed anew for `linkerPath` from its own entries; none is made. Only the system
// volume is virtualized, and the copy bears the path's long names. False when the copy
// exists and could not be read or written.
bool UpdateVirtualStoreCopy(const std::string& path, const std::string& linkerPath) {
  std::string localAppData(MAX_PATH + 1, '\0');
  const DWORD length =
      GetEnvironmentVariableA("LOCALAPPDATA", localAppData.data(), static_cast<DWORD>(localAppData.size()));
  if (length == 0 || length >= localAppData.size()) return true;
  localAppData.resize(length);
  const std::optional<std::string> copy =
      VirtualStorePath(LongPathName(path).value_or(path), localAppData + "\\VirtualStore", SystemDrive());
  if (!copy || !IsExistingFile(*copy)) return true;
  std::string old;
  if (ReadOldLinkIni(*copy, &old) == OldFileRead::Unreadable) return false;
  return ReplaceFileContents(*copy, ComposeLinkIniKeeping(linkerPath, old));
}

// Whether `path` holds exactly `bytes` now.
bool HoldsExactly(const std::string& path, const std::string& bytes) {
  std::string now;
  return ReadOldLinkIni(path, &now) == OldFileRead::Read && now == bytes;
}

}  // namespace

std::optional<std::string> FindIdeDirectory() {
  if (!HasDefaultValue(HKEY_CLASSES_ROOT, ".e")) return std::nullopt;
  const std::string progId = ReadDefaultValueText(HKEY_CLASSES_ROOT, ".e");
  const std::string command = ReadDefaultValueText(HKEY_CLASSES_ROOT, progId + "\\Shell\\Open\\Command");
  const std::string program = ResolveProgramPath(command, IsExistingFile);
  if (!PathExists(program)) return std::nullopt;
  return DirectoryOfPath(program);
}

RepairResult LinkerConfigRepair(HWND promptOwner) {
  std::optional<std::string> directory = FindIdeDirectory();
  if (!directory) return {};
  RepairResult found{.Outcome = RepairOutcome::RepairFailed,
                     .IdeDirectory = std::move(*directory),
                     .LinkerPath = {},
                     .LinkIniPath = {}};
  found.LinkerPath = found.IdeDirectory + kLinkerInIde;
  found.LinkIniPath = found.IdeDirectory + kLinkIniInIde;
  // The file names the linker for the IDE to run: without one there, it could only break
  // a configuration that may have worked.
  if (!IsExistingFile(found.LinkerPath)) return found;
  // The user's own entries are kept. A file that is there but cannot be read is not
  // replaced blindly.
  std::string old;
  if (ReadOldLinkIni(found.LinkIniPath, &old) == OldFileRead::Unreadable) return found;
  const std::string bytes = ComposeLinkIniKeeping(found.LinkerPath, old);
  std::string writtenIni = found.LinkIniPath;
  std::string writtenLinker = found.LinkerPath;
  WriteFailure failure = WriteFailure::None;
  if (!ReplaceFileContents(found.LinkIniPath, bytes, &failure)) {
    // Denied where an administrator may write (the IDE under "Program Files"): the program
    // runs the repair of this one directory once more with the rights it asks for. It is
    // told the directory in the one form it accepts, whatever form the registry wrote.
    if (failure != WriteFailure::AccessDenied) return found;
    const std::optional<std::string> canonical = CanonicalDirectory(found.IdeDirectory);
    if (!canonical || !MayAskForElevation(*canonical)) return found;
    if (RepairElevated(*canonical, promptOwner) != RepairOutcome::Repaired) return found;
    // Its word is not taken: the file must hold what it was to compose, for the linker of
    // the directory it was told.
    writtenIni = *canonical + kLinkIniInIde;
    writtenLinker = *canonical + kLinkerInIde;
    if (!HoldsExactly(writtenIni, ComposeLinkIniKeeping(writtenLinker, old))) return found;
  }
  if (!UpdateVirtualStoreCopy(writtenIni, writtenLinker)) return found;
  found.Outcome = RepairOutcome::Repaired;
  return found;
}
