/*
 * Holds the program's state for the whole run; RememberRepair copies a repair's three paths into
 * it.
 */
#include "app/app_globals.h"

HWND MainWindowHandle = nullptr;
std::unique_ptr<SkinWindow> MainSkin;
std::unique_ptr<SkinButton> RepairButton;
std::unique_ptr<SkinLabel> InfoLabel;
std::string IdeDirectory;
std::string LinkerPath;
std::string LinkIniPath;
std::vector<std::uint8_t> BackgroundPicture;
std::optional<std::string> SelectedIdeDirectory;

void RememberRepair(const RepairResult& result) {
  // A NotInstalled result carries no paths, so the earlier ones stay.
  if (result.Outcome == RepairOutcome::NotInstalled) return;
  IdeDirectory = result.IdeDirectory;
  LinkerPath = result.LinkerPath;
  LinkIniPath = result.LinkIniPath;
}
