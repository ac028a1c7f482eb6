// Choosing a picture file for the main window's background, and reading it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The picture filter as the main window's form writes it: a description, a bar, the patterns.
inline constexpr std::string_view kPictureFilter = "BMP,JPG,PNG,GIF|*.bmp;*.jpg;*.png;*.gif";

// Files larger than this are not read: a background picture has no use for more, and a
// 32-bit process could not hold much more twice (the bytes and the decoder's copy).
inline constexpr std::uint64_t kMaxPictureFileSize = 64ull * 1024 * 1024;

// A filter written "description|patterns[|description|patterns...]" in the form the open-file
// dialog takes: every bar becomes a zero byte, and the list ends with two zero bytes.
std::string DialogFilter(std::string_view barSeparated);

// Shows the open-file dialog, owned by `owner`, with the picture filter. The chosen path, or
// nothing when the user cancels (or the dialog cannot be shown). The current directory
// stays as it was.
std::optional<std::string> ChoosePictureFile(HWND owner);

// The whole file. Empty when it cannot be opened or read, or is larger than
// kMaxPictureFileSize.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path);

namespace background_picker_detail {

// The dialog itself (GetOpenFileNameA by default). Tests swap it to answer without a dialog:
// fill in lpstrFile and return TRUE, or return FALSE for a cancel.
using OpenDialogCall = BOOL(WINAPI*)(OPENFILENAMEA* request);
extern OpenDialogCall OpenDialog;

}  // namespace background_picker_detail
