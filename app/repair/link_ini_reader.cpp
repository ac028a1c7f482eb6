#include "app/repair/link_ini_reader.h"

#include "app/repair/link_ini_keep.h"
#include "ui/engine/win32_owners.h"

OldFileRead ReadOldLinkIni(const std::string& path, std::string* bytes, bool refuseLinks) {
  bytes->clear();
  const DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN | (refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? OldFileRead::Absent : OldFileRead::Unreadable;
  }
  const KernelHandleOwner file{opened};
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (refuseLinks && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)))
    return OldFileRead::Unreadable;
  if (information.nFileSizeHigh != 0 || information.nFileSizeLow > kMaxOldLinkIniSize) return OldFileRead::TooLarge;
  // Read one byte beyond the bound: the file may have grown since its size was asked.
  bytes->resize(kMaxOldLinkIniSize + 1);
  std::size_t have = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, bytes->data() + have, static_cast<DWORD>(bytes->size() - have), &got, nullptr)) {
      bytes->clear();
      return OldFileRead::Unreadable;
    }
    if (got == 0) break;
    have += got;
    if (have == bytes->size()) {
      bytes->clear();
      return OldFileRead::TooLarge;
    }
  }
  bytes->resize(have);
  return OldFileRead::Read;
}
