#include "app/repair/repair_only_main.h"

#include <optional>
#include <string>

#include "app/repair/elevated_repair.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/repair_target.h"

int RepairOnlyMain(const char* arguments) {
  const auto failed = static_cast<int>(ExitCodeForOutcome(RepairOutcome::RepairFailed));
  const std::optional<std::string> directory = RepairDirectoryOf(arguments ? arguments : "");
  if (!directory) return failed;
  const RepairTarget target(*directory);
  if (!target.Accepted()) return failed;
  std::string old;
  const OldFileRead read = ReadOldLinkIni(target.LinkIniPath(), &old);
  // A file that is there but cannot be read is not overwritten blindly: its settings would go.
  if (read == OldFileRead::Unreadable) return failed;
  const std::string bytes = ComposeLinkIniKeeping(target.LinkerPath(), old);
  // Never in place: with administrator rights only the swap of a new file is trusted.
  if (!ReplaceFileContents(target.LinkIniPath(), bytes, nullptr, InPlaceWrite::Never, target.ToolsFolder()))
    return failed;
  return static_cast<int>(ExitCodeForOutcome(RepairOutcome::Repaired));
}
