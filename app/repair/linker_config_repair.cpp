#include "app/repair/linker_config_repair.h"

#include <windows.h>

#include "app/repair/canonical_directory.h"
#include "app/repair/elevated_repair.h"
#include "app/repair/ide_command.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/registry_text.h"
#include "app/repair/repair_causes.h"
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
// volume is virtualized, and the copy bears the path's long names. Returns the copy's path
// when it exists and could not be read or written.
std::optional<std::string> VirtualStoreCopyLeftBehind(const std::string& path, const std::string& linkerPath) {
  std::string localAppData(MAX_PATH + 1, '\0');
  const DWORD length =
      GetEnvironmentVariableA("LOCALAPPDATA", localAppData.data(), static_cast<DWORD>(localAppData.size()));
  if (length == 0 || length >= localAppData.size()) return std::nullopt;
  localAppData.resize(length);
  const std::optional<std::string> copy =
      VirtualStorePath(LongPathName(path).value_or(path), localAppData + "\\VirtualStore", SystemDrive());
  if (!copy || !IsExistingFile(*copy)) return std::nullopt;
  std::string old;
  const OldFileRead read = ReadOldLinkIni(*copy, &old);
  if (read == OldFileRead::InUse || read == OldFileRead::Unreadable) return copy;
  if (ReplaceFileContents(*copy, ComposeLinkIniKeeping(linkerPath, old)) != WriteResult::Written) return copy;
  return std::nullopt;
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

RepairResult RepairIdeDirectory(const std::string& ideDirectory, HWND promptOwner) {
  RepairResult found{.Outcome = RepairOutcome::RepairFailed,
                     .IdeDirectory = ideDirectory,
                     .LinkerPath = ideDirectory + kLinkerInIde,
                     .LinkIniPath = ideDirectory + kLinkIniInIde,
                     .Cause = RepairCause::None,
                     .CausePath = {}};
  const auto failed = [&found](RepairCause cause, const std::string& path) {
    found.Cause = cause;
    found.CausePath = path;
    return found;
  };
  // The file names the linker for the IDE to run: without one there, it could only break
  // a configuration that may have worked. The tools folder is never created.
  const RepairCause folder = IdeFolderCause(found.IdeDirectory);
  if (folder != RepairCause::None) return failed(folder, IdeFolderCausePath(found.IdeDirectory, folder));
  const RepairCause existing = ExistingLinkIniCause(found.LinkIniPath);
  if (existing != RepairCause::None) return failed(existing, found.LinkIniPath);
  // The user's own entries are kept. A file that is there but cannot be read is not
  // replaced blindly.
  std::string old;
  const RepairCause unread = CauseOfRead(ReadOldLinkIni(found.LinkIniPath, &old));
  if (unread != RepairCause::None) return failed(unread, found.LinkIniPath);
  const std::string bytes = ComposeLinkIniKeeping(found.LinkerPath, old);
  const WriteResult written = ReplaceFileContents(found.LinkIniPath, bytes);
  if (written != WriteResult::Written) {
    // Denied where an administrator may write (the IDE under "Program Files"): the program
    // runs the repair of this one directory once more with the rights it asks for. It is
    // told the directory in the one form it accepts, whatever form the registry wrote.
    const std::optional<std::string> canonical =
        written == WriteResult::AccessDenied ? CanonicalDirectory(found.IdeDirectory) : std::nullopt;
    if (!canonical || !MayAskForElevation(*canonical)) return failed(CauseOfWrite(written), found.LinkIniPath);
    const RepairCause elevated = RepairElevated(*canonical, promptOwner);
    if (elevated != RepairCause::None) return failed(elevated, found.LinkIniPath);
    // Its word is not taken: the file must hold what it was to compose, for the linker of
    // the directory it was told.
    // What the user is told is repaired is that plain form too.
    found.IdeDirectory = *canonical;
    found.LinkerPath = *canonical + kLinkerInIde;
    found.LinkIniPath = *canonical + kLinkIniInIde;
    if (!HoldsExactly(found.LinkIniPath, ComposeLinkIniKeeping(found.LinkerPath, old)))
      return failed(RepairCause::ElevatedFailed, found.LinkIniPath);
  }
  const std::optional<std::string> copy = VirtualStoreCopyLeftBehind(found.LinkIniPath, found.LinkerPath);
  if (copy) return failed(RepairCause::VirtualStoreFailed, *copy);
  found.Outcome = RepairOutcome::Repaired;
  return found;
}

RepairResult LinkerConfigRepair(HWND promptOwner) {
  const std::optional<std::string> directory = FindIdeDirectory();
  if (!directory) return {};
  return RepairIdeDirectory(*directory, promptOwner);
}
