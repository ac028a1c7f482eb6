/*
 * Turns what the repair finds on disk, and what the reader and writer report, into RepairCause
 * values. IdeFolderCause and ExistingLinkIniCause look only at attributes, before anything is read
 * or written. CauseOfRead and CauseOfWrite translate the results of those later steps, and each
 * gives None when its step has nothing to report.
 */
#include "app/repair/repair_causes.h"

#include <windows.h>

#include "app/repair/file_identity.h"

namespace {

constexpr const char* kLinkerRelative = "VC98linker\\Bin\\link.exe";
constexpr const char* kToolsRelative = "tools";

}  // namespace

RepairCause IdeFolderCause(const std::string& directory) {
  const DWORD linker = GetFileAttributesA((directory + kLinkerRelative).c_str());
  // A missing path and a folder named link.exe both count as LinkerMissing.
  if (linker == INVALID_FILE_ATTRIBUTES || (linker & FILE_ATTRIBUTE_DIRECTORY)) return RepairCause::LinkerMissing;
  // A link in its place is there (Wine shows a linked folder as a reparse point alone); the
  // run with administrator rights refuses it on its own terms.
  const DWORD tools = GetFileAttributesA((directory + kToolsRelative).c_str());
  if (tools == INVALID_FILE_ATTRIBUTES || !(tools & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return RepairCause::ToolsMissing;
  return RepairCause::None;
}

std::string IdeFolderCausePath(const std::string& directory, RepairCause cause) {
  if (cause == RepairCause::LinkerMissing) return directory + kLinkerRelative;
  if (cause == RepairCause::ToolsMissing) return directory + kToolsRelative;
  // For None or any other cause, the directory itself is the path.
  return directory;
}

RepairCause ExistingLinkIniCause(const std::string& linkIni) {
  const DWORD attributes = GetFileAttributesA(linkIni.c_str());
  // An absent link.ini is no refusal, because the writer makes a new one.
  if (attributes == INVALID_FILE_ATTRIBUTES) return RepairCause::None;
  // The attribute test refuses folders and links without opening anything. Only a file that passes
  // it goes on to IsPlainExistingFile.
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !IsPlainExistingFile(linkIni))
    return RepairCause::NotPlainFile;
  return RepairCause::None;
}

RepairCause CauseOfRead(OldFileRead read) {
  switch (read) {
    case OldFileRead::InUse:
      return RepairCause::LinkIniInUse;
    case OldFileRead::Unreadable:
      return RepairCause::OldUnreadable;
    case OldFileRead::Absent:
    case OldFileRead::Read:
    // TooLarge reports no cause here, so it does not stop the repair.
    case OldFileRead::TooLarge:
      break;
  }
  return RepairCause::None;
}

RepairCause CauseOfWrite(WriteResult result) {
  switch (result) {
    case WriteResult::Written:
      return RepairCause::None;
    case WriteResult::AccessDenied:
      return RepairCause::AccessDenied;
    case WriteResult::InUse:
      return RepairCause::LinkIniInUse;
    case WriteResult::ReadOnly:
      return RepairCause::LinkIniReadOnly;
    case WriteResult::NotPlainFile:
      return RepairCause::NotPlainFile;
    case WriteResult::FolderMissing:
      return RepairCause::ToolsMissing;
    case WriteResult::NamesTaken:
      return RepairCause::NamesTaken;
    case WriteResult::Failed:
      break;
  }
  // Failed, and any value outside the listed ones, ends here as WriteFailed.
  return RepairCause::WriteFailed;
}
