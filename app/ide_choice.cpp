/*
 * Checks a UTF-16 path the user names and turns it into a GBK IDE directory, or a refusal with its
 * cause and path. ChooseIde tests in order: empty or embedded zero, length, code-page round trip,
 * share prefix, full long form, drive letter, drive type and existence. It then takes the folder,
 * or a file's folder, and lets IdeFolderCause decide whether the repair can use it. ChooseIdeAmong
 * tries up to kMaxIdeCandidates paths and returns the first one taken, otherwise the first
 * refusal.
 */
#include "app/ide_choice.h"

#include <windows.h>

#include "app/repair/repair_causes.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// `text` in the system's code page, when every character survives the way there and back.
std::optional<std::string> InCodePage(const std::wstring& text) {
  // The conversion calls cannot take a zero length, so empty text is answered here.
  if (text.empty()) return std::string();
  const int wideLength = static_cast<int>(text.size());
  BOOL defaulted = FALSE;
  // This first call only measures. WC_NO_BEST_FIT_CHARS keeps look-alike substitutes out, so any
  // unmapped character sets defaulted.
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, nullptr, 0, nullptr, &defaulted);
  if (length <= 0 || defaulted) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, narrow.data(), length, nullptr,
                      &defaulted);
  std::wstring back(text.size(), L'\0');
  // Converting back and comparing catches characters that map without setting defaulted but do not
  // return as themselves.
  const int backLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.data(), length, back.data(),
                                             wideLength);
  if (defaulted || backLength != wideLength || back != text) return std::nullopt;
  return narrow;
}

IdeChoice Refused(RepairCause cause, const std::wstring& path) {
  // CausePath is left empty when the path itself cannot be spelt.
  return {std::nullopt, cause, InCodePage(path).value_or(std::string())};
}

// `path` made absolute and written with its long names; empty when the system cannot.
std::wstring FullLongPath(const std::wstring& path) {
  wchar_t full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  // A result of MAX_PATH or more is the size the path would need, so the caller refuses it as too
  // long.
  if (length == 0 || length >= MAX_PATH) return {};
  wchar_t longName[MAX_PATH] = {};
  const DWORD longLength = GetLongPathNameW(full, longName, MAX_PATH);
  // When the long form cannot be had, for a path that does not exist say, the full form goes on
  // and the existence check refuses it later.
  if (longLength == 0 || longLength >= MAX_PATH) return full;
  return longName;
}

bool IsDrivePath(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace

IdeChoice ChooseIde(const std::wstring& path) {
  // An embedded zero would cut the path short in every system call.
  if (path.empty() || path.find(L'\0') != std::wstring::npos) return Refused(RepairCause::PathMissing, {});
  if (path.size() >= MAX_PATH) return Refused(RepairCause::PathTooLong, path);
  if (!InCodePage(path)) return Refused(RepairCause::PathNotGbk, path);
  // A share (\\server\share) and the system's own path forms are not an IDE on a local drive.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return Refused(RepairCause::NetworkPath, path);
  const std::wstring full = FullLongPath(path);
  if (full.empty()) return Refused(RepairCause::PathTooLong, path);
  if (!IsDrivePath(full)) return Refused(RepairCause::PathMissing, path);
  // For example, "C:\e\e.exe" gives the root "C:\".
  const std::wstring root = full.substr(0, 2) + L"\\";
  switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_REMOTE:
      return Refused(RepairCause::NetworkPath, full);
    case DRIVE_NO_ROOT_DIR:
    case DRIVE_UNKNOWN:
      return Refused(RepairCause::PathMissing, full);
    default:
      break;
  }
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Refused(RepairCause::PathMissing, full);
  // A file names the folder it lies in; a folder names itself.
  std::wstring directory = full;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // IsDrivePath guarantees a separator at index 2, so one is found: "C:\e\e.exe" cuts after
    // index 4, giving "C:\e\".
    const std::size_t last = directory.find_last_of(L"\\/");
    directory.resize(last + 1);
  } else if (!IsSeparator(directory.back())) {
    directory.push_back(L'\\');
  }
  const std::optional<std::string> narrow = InCodePage(directory);
  if (!narrow) return Refused(RepairCause::PathNotGbk, directory);
  const RepairCause missing = IdeFolderCause(*narrow);
  if (missing != RepairCause::None) return {std::nullopt, missing, IdeFolderCausePath(*narrow, missing)};
  return {*narrow, RepairCause::None, {}};
}

IdeChoice ChooseIdeAmong(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return Refused(RepairCause::PathMissing, {});
  IdeChoice first;
  for (std::size_t at = 0; at < paths.size() && at < kMaxIdeCandidates; ++at) {
    IdeChoice choice = ChooseIde(paths[at]);
    if (choice.Directory) return choice;
    // Only the first refusal is kept.
    if (at == 0) first = std::move(choice);
  }
  return first;
}
