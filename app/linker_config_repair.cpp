// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
#include "app/linker_config_repair.h"

#include <windows.h>

#include "app/app_globals.h"
#include "app/elevated_repair.h"
#include "app/ide_command.h"
#include "app/link_ini_keep.h"
#include "app/link_ini_reader.h"
#include "app/link_ini_writer.h"
#include "app/registry_text.h"
#include "app/virtual_store_path.h"

namespace {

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

// The long form of `path` (8.3 short names written out), or `path` itself when the system
// cannot tell it.
std::string LongPathOf(const std::string& path) {
  std::string full(MAX_PATH + 1, '\0');
  for (;;) {
    const DWORD length = GetLongPathNameA(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length + 1);
  }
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
// place of the real file from then on. An existing copy gets `bytes` too; none is made.
// Only the system volume is virtualized, and the copy bears the path's long names.
// False when the copy exists and could not be written.
bool UpdateVirtualStoreCopy(const std::string& path, std::string_view bytes) {
  std::string localAppData(MAX_PATH + 1, '\0');
  const DWORD length =
      GetEnvironmentVariableA("LOCALAPPDATA", localAppData.data(), static_cast<DWORD>(localAppData.size()));
  if (length == 0 || length >= localAppData.size()) return true;
  localAppData.resize(length);
  const std::optional<std::string> copy =
      VirtualStorePath(LongPathOf(path), localAppData + "\\VirtualStore", SystemDrive());
  if (!copy || !IsExistingFile(*copy)) return true;
  return ReplaceFileContents(*copy, bytes);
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

RepairOutcome LinkerConfigRepair() {
  std::optional<std::string> directory = FindIdeDirectory();
  if (!directory) return RepairOutcome::NotInstalled;
  IdeDirectory = std::move(*directory);
  LinkerPath = IdeDirectory + "VC98linker\\Bin\\link.exe";
  LinkIniPath = IdeDirectory + "tools\\link.ini";
  // The file names the linker for the IDE to run: without one there, it could only break
  // a configuration that may have worked.
  if (!IsExistingFile(LinkerPath)) return RepairOutcome::RepairFailed;
  // The user's own entries are kept. A file that is there but cannot be read is not
  // replaced blindly.
  std::string old;
  if (ReadOldLinkIni(LinkIniPath, &old) == OldFileRead::Unreadable) return RepairOutcome::RepairFailed;
  const std::string bytes = ComposeLinkIniKeeping(LinkerPath, old);
  WriteFailure failure = WriteFailure::None;
  if (!ReplaceFileContents(LinkIniPath, bytes, &failure)) {
    // Denied where an administrator may write (the IDE under "Program Files"): the program
    // runs the repair of this one directory once more with the rights it asks for.
    if (failure != WriteFailure::AccessDenied || !MayAskForElevation(IdeDirectory)) return RepairOutcome::RepairFailed;
    if (RepairElevated(IdeDirectory) != RepairOutcome::Repaired) return RepairOutcome::RepairFailed;
    // Its word is not taken: the file must hold what was composed here.
    if (!HoldsExactly(LinkIniPath, bytes)) return RepairOutcome::RepairFailed;
  }
  if (!UpdateVirtualStoreCopy(LinkIniPath, bytes)) return RepairOutcome::RepairFailed;
  return RepairOutcome::Repaired;
}

RepairMessage RepairMessageFor(RepairOutcome outcome) {
  switch (outcome) {
    case RepairOutcome::NotInstalled:
      return {"抱歉.不能执行此操作.可能本机未安装易语言\r\n\r\n         请安装易语言或者重新安装易语言后重试。\r\n\r\n",
              nullptr, MB_ICONERROR};
    case RepairOutcome::Repaired:
      return {"定位问题已经修复.你的易语言可以静态编译了。", "提示：", MB_ICONINFORMATION};
    case RepairOutcome::RepairFailed:
      break;
  }
  return {"抱歉.修复未成功。请检测是否安装易语言或重新定位。", "提示：", MB_ICONERROR};
}
