// The built program: starts, shows its main window, closes cleanly.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/app_globals.h"
#include "app/program_main.h"
#include "tests/support/program_process.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"

namespace {

std::string ResourceText(HMODULE module, LPCSTR type, LPCSTR name) {
  HRSRC info = FindResourceA(module, name, type);
  if (!info) return {};
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, info)));
  return data ? std::string(data, SizeofResource(module, info)) : std::string();
}

}  // namespace

TEST(Program, ExecutableCarriesIconPicturesVersionAndManifest) {
  HMODULE exe = LoadLibraryExA(ProgramExeWindowsPath().c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr);
  const std::string group = ResourceText(exe, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, MAKEINTRESOURCEA(1));
  ASSERT_FALSE(group.empty());
  for (int size : {16, 20, 24, 32, 40, 48, 64}) {
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())), TRUE,
                                               size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0);
    const std::string icon = ResourceText(exe, MAKEINTRESOURCEA(3) /* RT_ICON */, MAKEINTRESOURCEA(id));
    ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(icon.data());
    EXPECT_EQ(header->biWidth, size);
    EXPECT_EQ(header->biBitCount, 32);
  }
  const std::string manifest = ResourceText(exe, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"), std::string::npos);
  // The manifest Windows reads is the one the static test parses.
  EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor<"),
            std::string::npos);
  EXPECT_FALSE(ResourceText(exe, MAKEINTRESOURCEA(16) /* RT_VERSION */, MAKEINTRESOURCEA(1)).empty());
  const std::string jpeg = ResourceText(exe, MAKEINTRESOURCEA(10), MAKEINTRESOURCEA(201));
  ASSERT_GE(jpeg.size(), 2u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  FreeLibrary(exe);
}

TEST(Program, MainWindowIsSkinnedAndCarriesTheProgramIcon) {
  EnsureEngineStarted();
  ConstructGlobals();
  HWND window = CreateMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(MainWindowHandle, window);
  EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrA(window, GCLP_HICONSM), 0);
  EXPECT_EQ(GetPropA(window, "addr_wnd"), MainSkin.get());
  EXPECT_EQ(MainSkin->CaptionFlags, 87);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(GetWindowLongPtrA(window, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_EQ(MainSkin->BackgroundImage.Width(), 317);
  DestroyWindow(window);
  EXPECT_TRUE(WindowTable.empty());
  ReleaseGlobals();
  EXPECT_EQ(MainSkin, nullptr);
}

namespace {

struct BoxCount {
  DWORD ProcessId;
  int Count;
};

BOOL CALLBACK CountVisibleBox(HWND window, LPARAM parameter) {
  auto* counted = reinterpret_cast<BoxCount*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (owner == counted->ProcessId && IsWindowVisible(window) && std::string(name) == "#32770") ++counted->Count;
  return TRUE;
}

// The visible dialog boxes (message boxes) of a process.
int VisibleBoxesOf(DWORD processId) {
  BoxCount count{processId, 0};
  EnumWindows(CountVisibleBox, reinterpret_cast<LPARAM>(&count));
  return count.Count;
}

}  // namespace

// A system DLL the program draws with that cannot be loaded is told in one box, however
// often the windows' timers ask for it while the box is up; confirmed, it ends the program
// with the system's code for a missing DLL. Wine leaves msimg32 unloaded for a program whose
// overrides disable it: a copy of the program under a name of its own gets them.
TEST(Program, ADrawingDllThatCannotBeLoadedIsToldInOneBox) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string name = "MorvaneWithoutMsimg32.exe";
  const std::string copy = std::string(folder) + name;
  ASSERT_TRUE(CopyFileA(ProgramExeWindowsPath().c_str(), copy.c_str(), FALSE)) << GetLastError();
  const std::string key = "Software\\Wine\\AppDefaults\\" + name + "\\DllOverrides";
  HKEY overrides = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(overrides, "msimg32", 0, REG_SZ, reinterpret_cast<const BYTE*>("disabled"), 9);
  RegCloseKey(overrides);

  std::string command = '"' + copy + '"';
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  EXPECT_TRUE(WaitUntil([&] { return VisibleBoxesOf(process.dwProcessId) >= 1; })) << "no box";
  // The fade timer ticks every 80 ms: a second box would come within a few ticks.
  EXPECT_FALSE(WaitUntil([&] { return VisibleBoxesOf(process.dwProcessId) >= 2; }, 1500))
      << VisibleBoxesOf(process.dwProcessId) << " boxes";
  if (HWND box = FindProcessWindow(process.dwProcessId, "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
  if (WaitForSingleObject(process.hProcess, kProgramWaitLimit) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program did not end";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kProgramWaitLimit);
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0xC0000135u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  DeleteFileA(copy.c_str());
}

TEST(Program, ShowsItsMainWindowAndExitsCleanlyWhenClosed) {
  PROCESS_INFORMATION process{};
  HWND main = nullptr;
  ASSERT_TRUE(StartProgram(&process, &main));
  // Its windows are managed by the X window system in the test prefix (Wine's default), as
  // on a desktop.

  RECT rect{};
  GetWindowRect(main, &rect);
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right - rect.left, 289);
  EXPECT_EQ(rect.bottom - rect.top, 206);
  EXPECT_FALSE(GetWindowLongPtrA(main, GWL_STYLE) & WS_MAXIMIZEBOX);

  PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 15000), WAIT_OBJECT_0) << "the program did not exit";
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// A close that comes while the system's move loop runs (the mouse held on the caption, or
// a double click there) ends the program: that loop takes the quit the main window's
// destruction posts, and the program's own loop must not wait for it with no window left.
TEST(Program, ExitsWhenClosedWhileAModalLoopHoldsTheCaption) {
  struct Case {
    const char* Name;
    UINT Press;
  };
  for (const Case c : {Case{"held on the caption", WM_NCLBUTTONDOWN}, Case{"double click", WM_NCLBUTTONDBLCLK}}) {
    SCOPED_TRACE(c.Name);
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    const testing::AssertionResult started = StartProgram(&process, &main);
    EXPECT_TRUE(started);
    if (!process.hProcess) continue;
    if (started) {
      RECT rect{};
      GetWindowRect(main, &rect);
      const LPARAM onCaption = MAKELPARAM(rect.left + 100, rect.top + 10);
      PostMessageA(main, c.Press, HTCAPTION, onCaption);
      PostMessageA(main, WM_CLOSE, 0, 0);
    }
    const bool exited = WaitForSingleObject(process.hProcess, 15000) == WAIT_OBJECT_0;
    if (!exited) TerminateProcess(process.hProcess, 3);
    EXPECT_TRUE(exited) << "the program stayed without its window";
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, exited ? 0u : 3u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}
