#include "app/program_main.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "app/message_box/message_box_objects.h"
#include "res/resource_ids.h"
#include "ui/engine/caption_sprites.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/engine_startup.h"
#include "ui/model/window_model.h"

namespace {

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP_ICON), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP_ICON), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kMainWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

// The folders or files the program was started with that exist (what Windows passes when a
// folder is dropped onto the program's icon); any other argument is ignored.
std::vector<std::wstring> ExistingStartPaths() {
  std::vector<std::wstring> paths;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return paths;
  for (int index = 1; index < count; ++index) {
    if (GetFileAttributesW(arguments[index]) != INVALID_FILE_ATTRIBUTES) paths.emplace_back(arguments[index]);
  }
  LocalFree(arguments);
  return paths;
}

}  // namespace

void ConstructGlobals() {
  MainSkin = std::make_unique<SkinWindow>();
  RepairButton = std::make_unique<SkinButton>();
  InfoLabel = std::make_unique<SkinLabel>();
  MessageBoxSkin = std::make_unique<SkinWindow>();
  WindowTable.clear();
  MessageBoxLabel = std::make_unique<SkinLabel>();
  MessageBoxButton1 = std::make_unique<SkinButton>();
  MessageBoxButton2 = std::make_unique<SkinButton>();
  MessageBoxButton3 = std::make_unique<SkinButton>();
  CaptionButtonSprite = std::make_unique<GdipImage>();
}

void ReleaseGlobals() {
  MainSkin.reset();
  RepairButton.reset();
  InfoLabel.reset();
  IdeDirectory.clear();
  IdeDirectory.shrink_to_fit();
  LinkerPath.clear();
  LinkerPath.shrink_to_fit();
  LinkIniPath.clear();
  LinkIniPath.shrink_to_fit();
  BackgroundPicture.clear();
  BackgroundPicture.shrink_to_fit();
  SelectedIdeDirectory.reset();
  MessageBoxSkin.reset();
  // Frees the records only; a window still registered there is not detached.
  WindowTable.clear();
  MessageBoxLabel.reset();
  MessageBoxButton1.reset();
  MessageBoxButton2.reset();
  MessageBoxButton3.reset();
  CaptionButtonSprite.reset();
  ReleaseCaptionSprites();
}

HWND CreateMainWindow() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterMainWindowClass(instance);
  // No maximise box: the skin would otherwise give the caption a maximise button.
  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The size is the design size at the DPI of the monitor the window opens on; the corner
  // stays where it is at every scale.
  const RECT design{kMainWindowLeft, kMainWindowTop, kMainWindowLeft + kMainWindowWidth,
                    kMainWindowTop + kMainWindowHeight};
  const int dpi = RectDpi(design);
  HWND window = CreateWindowExA(0, kMainWindowClass, kMainWindowCaption, style, kMainWindowLeft, kMainWindowTop,
                                ScaleToDpi(kMainWindowWidth, dpi), ScaleToDpi(kMainWindowHeight, dpi), nullptr,
                                nullptr, instance, nullptr);
  if (window) OnMainWindowCreated(window);
  return window;
}

int RunMessageLoop(HWND main) {
  MSG message;
  // A modal loop inside a dispatched message (the system's move loop of a held caption)
  // may take the quit that the main window's destruction posts: the loop then ends when it
  // sees the window gone, instead of waiting for a quit that never comes.
  while (IsWindow(main) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

int ProgramMain() {
  // The manifest declares per-monitor awareness; this covers a start that ignored it. A setter
  // that fails (the awareness is set already, or Wine refuses it) is a normal start.
  DeclarePerMonitorDpiAwareness();
  ConstructGlobals();
  std::atexit(ReleaseGlobals);
  // The thread is a single-threaded apartment: screen readers in other processes reach the
  // windows' accessible objects through it, and the open-file dialog expects one.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  EngineStartup();
  if (HWND window = CreateMainWindow()) {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Started with an IDE's folder or one of its files: the repair button repairs that IDE.
    const std::vector<std::wstring> startPaths = ExistingStartPaths();
    if (!startPaths.empty()) OfferIde(startPaths);
    RunMessageLoop(window);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
