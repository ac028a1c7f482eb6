#include "app/repair/link_ini_reader.h"

#include "app/repair/file_identity.h"
#include "app/repair/link_ini_keep.h"
#include "ui/engine/win32_owners.h"

namespace link_ini_reader_detail {

namespace {

BOOL ReadSome(HANDLE file, void* buffer, DWORD size, DWORD* got) { return ReadFile(file, buffer, size, got, nullptr); }

}  // namespace

ReadStep Read = ReadSome;

}  // namespace link_ini_reader_detail

namespace {

// How often, and how long apart, an open refused as shared is tried again: a repair running
// at the same time holds its new link.ini open for a moment after renaming it into place,
// as the writer's swap also allows for.
constexpr int kOpenAttempts = 100;
constexpr DWORD kOpenRetryDelayMs = 10;

HANDLE OpenForReading(const std::string& path) {
  for (int attempt = 1;; ++attempt) {
    // Shared for deleting as well: another repair's swap may rename its new file over this one
    // meanwhile, and this handle goes on reading the old file whole.
    const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened != INVALID_HANDLE_VALUE) return opened;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts) return opened;
    Sleep(kOpenRetryDelayMs);
  }
}

}  // namespace

OldFileRead ReadOldLinkIni(const std::string& path, std::string* bytes) {
  bytes->clear();
  const HANDLE opened = OpenForReading(path);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return OldFileRead::Absent;
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? OldFileRead::InUse
                                                                             : OldFileRead::Unreadable;
  }
  const KernelHandleOwner file{opened};
  // Asked of the handle: a hard link of a file elsewhere, a link, or a file whose final
  // path leaves the folder is not the IDE's link.ini.
  if (!IsPlainFileIn(file, path)) return OldFileRead::Unreadable;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return OldFileRead::Unreadable;
  if (information.nFileSizeHigh != 0 || information.nFileSizeLow > kMaxOldLinkIniSize) return OldFileRead::TooLarge;
  // Read one byte beyond the bound: the file may have grown since its size was asked.
  bytes->resize(kMaxOldLinkIniSize + 1);
  std::size_t have = 0;
  for (;;) {
    DWORD got = 0;
    if (!link_ini_reader_detail::Read(file, bytes->data() + have, static_cast<DWORD>(bytes->size() - have), &got)) {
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
