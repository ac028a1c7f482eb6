// The application's state for the whole run: the main window and what the last repair and
// the last picture choice left. The message box keeps its own (message_box_objects.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/repair/linker_config_repair.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/window/skin_window.h"

extern HWND MainWindowHandle;
extern std::unique_ptr<SkinWindow> MainSkin;        // the main window's skin
extern std::unique_ptr<SkinButton> RepairButton;    // "一键定位" on the main window
extern std::unique_ptr<SkinLabel> InfoLabel;        // the line under it
extern std::string IdeDirectory;  // GBK, with trailing backslash; empty until a repair found it
extern std::string LinkerPath;    // the linker named by the last repair
extern std::string LinkIniPath;   // the configuration file of the last repair
extern std::vector<std::uint8_t> BackgroundPicture;  // bytes of the last chosen background picture
// The IDE directory the user named (dropped onto the window or given at start; GBK, with its
// trailing backslash): the repair button repairs it instead of the one the registry names.
// Held while the window is open; nothing is stored.
extern std::optional<std::string> SelectedIdeDirectory;

// Keeps what a repair found in IdeDirectory, LinkerPath and LinkIniPath. A repair that
// found no IDE leaves the previous paths as they are.
void RememberRepair(const RepairResult& result);
