#include "app/background_picker.h"

#include <algorithm>
#include <new>

#include "ui/engine/win32_owners.h"

namespace background_picker_detail {

OpenDialogCall OpenDialog = GetOpenFileNameA;

}  // namespace background_picker_detail

namespace {

// Room for any path the dialog can give back in the ANSI form.
constexpr DWORD kPathBufferSize = 32768;
constexpr DWORD kReadChunk = 1u << 20;

}  // namespace

std::string DialogFilter(std::string_view barSeparated) {
  std::string filter(barSeparated);
  std::replace(filter.begin(), filter.end(), '|', '\0');
  // The string's own terminator is the second zero byte.
  filter.push_back('\0');
  return filter;
}

std::optional<std::string> ChoosePictureFile(HWND owner) {
  const std::string filter = DialogFilter(kPictureFilter);
  std::string path(kPathBufferSize, '\0');
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = path.data();
  request.nMaxFile = kPathBufferSize;
  // The repair may write relative to the current directory: browsing must not move it.
  request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!background_picker_detail::OpenDialog(&request)) return std::nullopt;
  path.resize(path.find('\0'));
  if (path.empty()) return std::nullopt;
  return path;
}

std::vector<std::uint8_t> ReadPictureFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return bytes;
  const KernelHandleOwner file{opened};
  // Only files on a disk: a pipe or a device could keep the window waiting forever.
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
      static_cast<std::uint64_t>(size.QuadPart) > kMaxPictureFileSize) {
    return bytes;
  }
  // Read to the end, whatever the size said: the file may change while it is read.
  try {
    bytes.reserve(static_cast<std::size_t>(size.QuadPart) + kReadChunk);
    for (;;) {
      const std::size_t have = bytes.size();
      if (have > kMaxPictureFileSize) {
        bytes.clear();
        break;
      }
      bytes.resize(have + kReadChunk);
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + have, kReadChunk, &got, nullptr)) {
        bytes.clear();
        break;
      }
      bytes.resize(have + got);
      if (got == 0) break;
    }
    bytes.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    // No memory for it: as unreadable.
    bytes = {};
  }
  return bytes;
}
