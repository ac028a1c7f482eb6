// The application's state for the whole run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/engine/gdip_image.h"
#include "ui/window/skin_window.h"

extern HWND MainWindowHandle;
extern std::unique_ptr<SkinWindow> MainSkin;        // the main window's skin
extern std::unique_ptr<SkinButton> RepairButton;    // "一键定位" on the main window
extern std::unique_ptr<SkinLabel> InfoLabel;        // the line under it
extern std::unique_ptr<SkinWindow> MessageBoxSkin;  // reused by every message box
extern std::unique_ptr<SkinLabel> MessageBoxLabel;  // the text of the box
extern std::unique_ptr<SkinButton> MessageBoxButton1;  // the box's buttons, right to left
extern std::unique_ptr<SkinButton> MessageBoxButton2;
extern std::unique_ptr<SkinButton> MessageBoxButton3;
extern GdipImage MessageBoxBackdrop;  // the box's copy of its owner's background picture
extern int MessageBoxResult;          // result code of the box shown last
extern std::string IdeDirectory;  // GBK, with trailing backslash; empty until a repair found it
extern std::string LinkerPath;    // the linker named by the last repair
extern std::string LinkIniPath;   // the configuration file of the last repair
extern std::vector<std::uint8_t> BackgroundPicture;  // bytes of the last chosen background picture
