#include "app/repair/repair_target.h"

#include <algorithm>

#include "app/repair/file_identity.h"
#include "app/repair/ide_command.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What a folder on the way is held with: traversing, which the sharing check counts as
// reading, and its attributes, which say whether it is a folder and no reparse point.
constexpr DWORD kHeldFolderAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

}  // namespace

RepairTarget::RepairTarget(const std::string& directory) {
  if (directory.empty() || !IsSeparator(directory.back()) || !IsAbsoluteDrivePath(directory)) return;
  const std::string root = directory.substr(0, 2) + "\\";
  const UINT drive = GetDriveTypeA(root.c_str());
  if (drive == DRIVE_REMOTE || drive == DRIVE_NO_ROOT_DIR || drive == DRIVE_UNKNOWN) return;
  // Every folder below the root, then "tools": the ends of the parts of the path.
  const std::string tools = directory + "tools";
  for (std::size_t from = 3;;) {
    const std::size_t at = std::min(FindByteGbk(tools, '\\', from), FindByteGbk(tools, '/', from));
    if (at == std::string::npos) break;
    if (!HoldFolder(tools.substr(0, at))) return;
    from = at + 1;
  }
  if (!HoldFolder(tools)) return;
  LinkerPath_ = directory + "VC98linker\\Bin\\link.exe";
  LinkIniPath_ = tools + "\\link.ini";
  const DWORD linker = GetFileAttributesA(LinkerPath_.c_str());
  if (linker == INVALID_FILE_ATTRIBUTES || (linker & FILE_ATTRIBUTE_DIRECTORY)) return;
  const DWORD ini = GetFileAttributesA(LinkIniPath_.c_str());
  if (ini == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return;
  } else if ((ini & FILE_ATTRIBUTE_REPARSE_POINT) || !IsPlainExistingFile(LinkIniPath_, Held_.back())) {
    // A link, or a hard link of a file elsewhere (no reparse point: its handle tells).
    return;
  }
  Accepted_ = true;
}

bool RepairTarget::HoldFolder(const std::string& path) {
  // The folder itself, never what a link in its place points to. Opened for traversing: an
  // open for attributes alone takes no part in the system's sharing check, so its refusal to
  // share deleting would refuse nobody a rename.
  const HANDLE opened = CreateFileA(path.c_str(), kHeldFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  KernelHandleOwner folder{opened};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(folder, &information)) return false;
  const DWORD attributes = information.dwFileAttributes;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  // The path's attributes as well: Wine reports no reparse point on a handle opened on a
  // symbolic link to a folder, only on its path.
  if (PathIsReparsePoint(path)) return false;
  Held_.push_back(std::move(folder));
  return true;
}
