#include "app/app_globals.h"

HWND MainWindowHandle = nullptr;
std::unique_ptr<SkinWindow> MainSkin;
std::unique_ptr<SkinButton> RepairButton;
std::unique_ptr<SkinLabel> InfoLabel;
std::unique_ptr<SkinWindow> MessageBoxSkin;
std::unique_ptr<SkinLabel> MessageBoxLabel;
std::unique_ptr<SkinButton> MessageBoxButton1;
std::unique_ptr<SkinButton> MessageBoxButton2;
std::unique_ptr<SkinButton> MessageBoxButton3;
GdipImage MessageBoxBackdrop;
int MessageBoxResult = 0;
std::string IdeDirectory;
std::string LinkerPath;
std::string LinkIniPath;
std::vector<std::uint8_t> BackgroundPicture;
