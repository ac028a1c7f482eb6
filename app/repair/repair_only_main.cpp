#include "app/repair/repair_only_main.h"

#include <optional>
#include <string>

#include "app/repair/elevated_repair.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/repair_causes.h"
#include "app/repair/repair_exit_code.h"
#include "app/repair/repair_target.h"

namespace {

// The exit code that tells the window why the run failed.
int FailedFor(RepairCause cause) {
  const DWORD plain = ExitCodeForOutcome(RepairOutcome::RepairFailed);
  return static_cast<int>(ExitCodeForCause(cause).value_or(plain));
}

// Why the target refused `directory`: what the user's own repair would also meet (no
// linker, no tools folder), else a link or something other than a plain file on its way.
RepairCause RefusalCause(const std::string& directory) {
  const RepairCause folder = IdeFolderCause(directory);
  return folder != RepairCause::None ? folder : RepairCause::NotPlainFile;
}

}  // namespace

int RepairOnlyMain(const char* arguments) {
  const std::optional<std::string> directory = RepairDirectoryOf(arguments ? arguments : "");
  if (!directory) return FailedFor(RepairCause::None);
  const RepairTarget target(*directory);
  if (!target.Accepted()) return FailedFor(RefusalCause(*directory));
  std::string old;
  // A file that is there but cannot be read is not overwritten blindly: its settings would go.
  const RepairCause unread = CauseOfRead(ReadOldLinkIni(target.LinkIniPath(), &old));
  if (unread != RepairCause::None) return FailedFor(unread);
  const std::string bytes = ComposeLinkIniKeeping(target.LinkerPath(), old);
  // Never in place: with administrator rights only the swap of a new file is trusted.
  const RepairCause unwritten =
      CauseOfWrite(ReplaceFileContents(target.LinkIniPath(), bytes, InPlaceWrite::Never, target.ToolsFolder()));
  if (unwritten != RepairCause::None) return FailedFor(unwritten);
  return static_cast<int>(ExitCodeForOutcome(RepairOutcome::Repaired));
}
