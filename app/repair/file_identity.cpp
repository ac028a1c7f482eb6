/*
 * Decides whether a handle opened by a path is an ordinary single-link file lying directly in that
 * path's folder. IsPlainExistingFile opens the path without following a link and hands the handle
 * to IsPlainFileIn, which checks the handle's type, link count and attributes, then the path's
 * attributes, and finally compares the final paths of file and folder. That last step runs only
 * when kernel32 exports GetFinalPathNameByHandleA.
 */
#include "app/repair/file_identity.h"

#include "app/repair/ide_command.h"
#include "ui/engine/system_routine.h"
#include "ui/engine/win32_owners.h"

namespace {

using FinalPathCall = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);

FinalPathCall FinalPathQuery() {
  // Looked up once and kept in a function-local static; a null result makes IsPlainFileIn skip the
  // final-path comparison.
  static const auto query = FindLoadedRoutine<FinalPathCall>("kernel32.dll", "GetFinalPathNameByHandleA");
  return query;
}

// The final path of `handle` (FILE_NAME_NORMALIZED, VOLUME_NAME_DOS), or empty text.
std::string FinalPathOf(FinalPathCall query, HANDLE handle) {
  std::string path(MAX_PATH + 1, '\0');
  for (;;) {
    // Flags 0 ask for the normalized DOS-volume form; a result not below the buffer size is the
    // size needed, so the buffer grows and the call repeats.
    const DWORD length = query(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);
  }
}

// The folder part of `path` with its final separator. Paths are GBK: a trail byte 0x5C is
// no separator.
std::string FolderOf(const std::string& path) {
  std::size_t end = 0;
  // A colon counts too, so "C:b.txt" gives "C:"; "C:\a\b.txt" gives "C:\a\".
  for (char separator : {'\\', '/', ':'}) {
    const std::size_t at = FindLastByteGbk(path, separator);
    if (at != std::string::npos && at + 1 > end) end = at + 1;
  }
  return path.substr(0, end);
}

}  // namespace

bool PathIsReparsePoint(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsPlainFileIn(HANDLE file, const std::string& path, HANDLE folder) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) return false;
  if (information.nNumberOfLinks != 1) return false;
  if (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  if (PathIsReparsePoint(path)) return false;
  const FinalPathCall query = FinalPathQuery();
  // Without the routine, the link and attribute checks above decide alone.
  if (!query) return true;
  KernelHandleOwner openedFolder;
  if (!folder) {
    const std::string name = FolderOf(path);
    // An empty folder part means the current directory; FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileA open a directory.
    const HANDLE opened = CreateFileA(name.empty() ? "." : name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    openedFolder.Reset(opened);
    folder = openedFolder;
  }
  const std::string finalFolder = FinalPathOf(query, folder);
  const std::string finalFile = FinalPathOf(query, file);
  if (finalFolder.empty() || finalFile.empty()) return false;
  // The file's own name follows the folder's path and one separator, and holds none.
  if (finalFile.size() <= finalFolder.size() + 1 || finalFile.compare(0, finalFolder.size(), finalFolder) != 0)
    return false;
  const std::string rest = finalFile.substr(finalFolder.size());
  const std::size_t skip = finalFolder.back() == '\\' ? 0 : 1;
  if (skip == 1 && rest.front() != '\\') return false;
  // A separator left in the name, as in "\sub\b.txt", means the file lies in a subfolder.
  return FolderOf(rest.substr(skip)).empty();
}

bool IsPlainExistingFile(const std::string& path, HANDLE folder) {
  const HANDLE opened = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const KernelHandleOwner file{opened};
  return IsPlainFileIn(file, path, folder);
}
