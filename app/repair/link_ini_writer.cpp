#include "app/repair/link_ini_writer.h"

#include <algorithm>

#include "app/repair/file_identity.h"
#include "app/repair/ide_command.h"
#include "ui/engine/win32_owners.h"

namespace link_ini_writer_detail {

namespace {

BOOL WriteWhole(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return WriteFile(file, data, size, written, nullptr);
}

// Shared for deleting only: the file is renamed over link.ini while it is still open, so
// that no other run takes it for a leftover in the meantime.
HANDLE CreateNew(const char* name) {
  return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL Rename(const char* from, const char* to, DWORD flags) { return MoveFileExA(from, to, flags); }

HANDLE OpenOrCreate(const char* path, DWORD attributes) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, attributes, nullptr);
}

}  // namespace

WriteStep Write = WriteWhole;
CreateStep CreateTemporary = CreateNew;
MoveStep Move = Rename;
OpenStep OpenInPlace = OpenOrCreate;

}  // namespace link_ini_writer_detail

namespace {

namespace detail = link_ini_writer_detail;

// Temporary names: this prefix and kDigits lower-case hex digits, as long as
// "link.ini" itself.
constexpr std::string_view kTemporaryPrefix = "link~";
constexpr std::size_t kDigits = 3;

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kDigits || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
    return false;
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The directory part of `path` with its final separator; empty for a bare
// file name. Paths are GBK: a trail byte 0x5C is no separator.
std::string DirectoryOf(const std::string& path) {
  std::size_t end = 0;
  for (char separator : {'\\', '/', ':'}) {
    const std::size_t at = FindLastByteGbk(path, separator);
    if (at != std::string::npos) end = std::max(end, at + 1);
  }
  return path.substr(0, end);
}

bool IsAbsent(const std::string& path) {
  return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

// What came of looking for a temporary name.
enum class TemporaryMade {
  Made,     // the file was created and is ours
  Refused,  // the folder refuses new files: access denied for a name that is free
  Taken,    // every name is taken by something that is not ours to remove
  NoFolder, // the folder is not there
  Failed,   // another failure, or the new file is not the plain file it should be
};

constexpr int kTemporaryNames = 0x1000;  // kDigits hex digits

// Creates a temporary file in `directory`, open for writing and shared for deleting only,
// under the first free name of all kTemporaryNames, starting at a different one in each
// process. Its full name goes to *name. `folder`, when given, is `directory` held open.
TemporaryMade CreateTemporaryIn(const std::string& directory, HANDLE folder, HANDLE* handle, std::string* name) {
  static unsigned next = GetTickCount() ^ (GetCurrentProcessId() * 2654435761u);
  constexpr char kHex[] = "0123456789abcdef";
  *handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    const unsigned number = (next++ * 2897u) & 0xFFFu;  // an odd step visits all 4096 names
    *name = directory + std::string(kTemporaryPrefix);
    for (int shift = 8; shift >= 0; shift -= 4) name->push_back(kHex[(number >> shift) & 0xF]);
    const HANDLE created = detail::CreateTemporary(name->c_str());
    if (created != INVALID_HANDLE_VALUE) {
      // Asked of the handle: a new file of one link, in the folder it was made in.
      if (!IsPlainFileIn(created, *name, folder)) {
        CloseHandle(created);
        DeleteFileA(name->c_str());
        return TemporaryMade::Failed;
      }
      *handle = created;
      return TemporaryMade::Made;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    // A name taken by a folder may be refused as denied: only a free name that is refused
    // says the folder takes no new files.
    if (error == ERROR_ACCESS_DENIED) {
      if (GetFileAttributesA(name->c_str()) != INVALID_FILE_ATTRIBUTES) continue;
      SetLastError(error);
      return TemporaryMade::Refused;
    }
    if (error == ERROR_PATH_NOT_FOUND) return TemporaryMade::NoFolder;
    return TemporaryMade::Failed;
  }
  return TemporaryMade::Taken;
}

// Removes the temporary files in `directory` that runs killed before their
// swap left behind: files of exactly our naming only, never directories, and
// only those nobody holds open. A run that is still writing or renaming its
// temporary file holds it open: the file cannot be opened unshared then.
void RemoveLeftovers(const std::string& directory) {
  WIN32_FIND_DATAA entry;
  // The pattern also matches short (8.3) aliases of other files: every hit is
  // checked against its long name.
  const HANDLE find = FindFirstFileA((directory + std::string(kTemporaryPrefix) + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTemporaryName(entry.cFileName)) continue;
    const std::string leftover = directory + entry.cFileName;
    // Unshared and deleted when closed: the check and the removal are one step.
    const HANDLE file = CreateFileA(leftover.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  if (bytes.size() > MAXDWORD) return false;
  const DWORD size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  return detail::Write(file, bytes.data(), size, &written) && written == size;
}

// Writes a complete new file into the temporary `file`, which stays open.
bool WriteTemporary(HANDLE file, std::string_view bytes) { return WriteAll(file, bytes) && FlushFileBuffers(file); }

// What the system's error of a failed open, write or rename says to the user.
WriteResult ResultOfError(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return WriteResult::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return WriteResult::InUse;
    case ERROR_PATH_NOT_FOUND:
      return WriteResult::FolderMissing;
    default:
      return WriteResult::Failed;
  }
}

// How often, and how long apart, a swap refused as denied or shared is tried again. A run
// at the same time holds its new link.ini open for a moment after renaming it (until it
// closes its handle), and a file that is open cannot be replaced.
constexpr int kSwapAttempts = 100;
constexpr DWORD kSwapRetryDelayMs = 10;

// Renames `temporary` over `path`. The system's error of the last attempt stays.
bool SwapIn(const std::string& temporary, const std::string& path) {
  for (int attempt = 1;; ++attempt) {
    if (detail::Move(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kSwapAttempts) return false;
    Sleep(kSwapRetryDelayMs);
    SetLastError(error);
  }
}

// Why an existing `path` with `attributes` is not replaced, or Written when it may be. Only a
// plain file of one link is: a read-only one keeps its attribute; a directory, a link or a
// hard link of a file elsewhere is neither replaced nor written.
WriteResult RefusalOfExisting(const std::string& path, DWORD attributes) {
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return WriteResult::NotPlainFile;
  if (attributes & FILE_ATTRIBUTE_READONLY) return WriteResult::ReadOnly;
  if (!IsPlainExistingFile(path)) return WriteResult::NotPlainFile;
  return WriteResult::Written;
}

// The plain write, for when nothing can be created beside `path`: `path` is opened (or
// created), overwritten, cut after the new bytes and flushed. A file that this call created
// and could not fill is removed again.
WriteResult WriteInPlace(const std::string& path, DWORD newFileAttributes, std::string_view bytes) {
  const HANDLE opened = detail::OpenInPlace(path.c_str(), newFileAttributes);
  if (opened == INVALID_HANDLE_VALUE) return ResultOfError(GetLastError());
  const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  KernelHandleOwner file{opened};
  // Asked of the handle before a byte is written: a hard link would write another file.
  WriteResult result = WriteResult::NotPlainFile;
  if (IsPlainFileIn(file, path)) {
    const bool written = WriteAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
    result = written ? WriteResult::Written : ResultOfError(GetLastError());
  }
  const bool closed = CloseHandle(file.Disown()) != FALSE;
  if (!closed && result == WriteResult::Written) result = ResultOfError(GetLastError());
  if (result != WriteResult::Written && created) DeleteFileA(path.c_str());
  return result;
}

// Whether another program holds `path` open without letting it be deleted or renamed over:
// the system refuses such a swap as denied, though more rights would not help.
bool HeldOpenByOthers(const std::string& path) {
  const HANDLE probe = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Fills the temporary `file` named `temporary`, gives it `newAttributes` and renames it over
// `path` (which `existed`). The temporary file is closed on every way out and removed unless
// it holds the only copy left.
WriteResult SwapInNewFile(HANDLE file, const std::string& temporary, const std::string& path, bool existed,
                          DWORD newAttributes, std::string_view bytes) {
  KernelHandleOwner held{file};
  // The rename carries the temporary file's attributes over: give it the old file's.
  bool placed = WriteTemporary(held, bytes) && SetFileAttributesA(temporary.c_str(), newAttributes) &&
                SwapIn(temporary, path);
  if (!placed) {
    const DWORD error = GetLastError();
    // A failed swap that took the old file away after all leaves the only copy in the
    // temporary file: it is put in place or, failing that, kept where it is.
    if (existed && IsAbsent(path)) {
      if (!detail::Move(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return WriteResult::Failed;
    } else {
      held.Reset();
      DeleteFileA(temporary.c_str());
      if (error == ERROR_ACCESS_DENIED && existed && HeldOpenByOthers(path)) return WriteResult::InUse;
      return ResultOfError(error);
    }
  }
  return WriteResult::Written;
}

}  // namespace

WriteResult ReplaceFileContents(const std::string& path, std::string_view bytes, InPlaceWrite inPlace,
                                HANDLE folder) {
  // Only a file that is plainly absent is created; one that cannot be looked at is left alone.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return ResultOfError(GetLastError());
  if (exists) {
    const WriteResult refused = RefusalOfExisting(path, attributes);
    if (refused != WriteResult::Written) return refused;
  }
  constexpr DWORD kKeptAttributes =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = exists ? attributes & kKeptAttributes : 0;
  const DWORD newAttributes = kept ? kept : FILE_ATTRIBUTE_NORMAL;

  const std::string directory = DirectoryOf(path);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string temporary;
  WriteResult result = WriteResult::Failed;
  switch (CreateTemporaryIn(directory, folder, &file, &temporary)) {
    case TemporaryMade::Made:
      result = SwapInNewFile(file, temporary, path, exists, newAttributes, bytes);
      break;
    case TemporaryMade::Refused:
      // Nothing may be added to the directory; the file itself may still be writable, where
      // a write in place is allowed. Taken names or another failure never lead here.
      result = inPlace == InPlaceWrite::Never ? WriteResult::AccessDenied : WriteInPlace(path, newAttributes, bytes);
      break;
    case TemporaryMade::Taken:
      return WriteResult::NamesTaken;
    case TemporaryMade::NoFolder:
      return WriteResult::FolderMissing;
    case TemporaryMade::Failed:
      return WriteResult::Failed;
  }
  if (result == WriteResult::Written) RemoveLeftovers(directory);
  return result;
}
