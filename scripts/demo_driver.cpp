// Clicks through the headless demo of scripts/run.sh. It runs in the demo's Wine prefix,
// finds Morvane's windows there and posts them the mouse and key messages a user's clicks
// and keys would bring, so that nothing else on the X display is touched.
//
// Usage: demo-driver wait-main | click-repair | confirm | close
//   wait-main     waits for the main window; prints its rectangle
//   click-repair  clicks the centre of "一键定位" and waits for the message box that disables
//                 the main window; prints the box's rectangle
//   confirm       presses Enter in the message box and waits until the main window is back
//   close         clicks the caption's close button and waits until the window is gone
// Rectangles are printed as "left top width height" in screen pixels. Exit code 1: the
// window did not come (or go) within 20 seconds.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Window coordinates of the repair button's centre ((17, 32), 256 x 136) and of the close
// button's ((242, 6), 39 x 19) on the 289-pixel wide main window.
constexpr POINT kRepairButton{145, 100};
constexpr POINT kCloseButton{261, 15};

HWND MainWindow() {
  HWND window = FindWindowW(L"MorvaneMainWindow", L"Morvane");
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND MessageBoxWindow() {
  HWND box = FindWindowW(L"Ko_SkinHost", L"提示：");
  return box && IsWindowVisible(box) ? box : nullptr;
}

template <typename Condition>
bool WaitUntil(Condition done) {
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

void PrintRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void PostClick(HWND window, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(window, WM_MOUSEMOVE, 0, where);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(window, WM_LBUTTONUP, 0, where);
}

}  // namespace

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  if (std::strcmp(command, "wait-main") == 0) {
    if (!WaitUntil([] { return MainWindow() != nullptr; })) return 1;
    PrintRect(MainWindow());
    return 0;
  }
  if (std::strcmp(command, "click-repair") == 0) {
    const HWND main = MainWindow();
    if (!main) return 1;
    PostClick(main, kRepairButton);
    if (!WaitUntil([&] { return MessageBoxWindow() && !IsWindowEnabled(main); })) return 1;
    PrintRect(MessageBoxWindow());
    return 0;
  }
  if (std::strcmp(command, "confirm") == 0) {
    const HWND box = MessageBoxWindow();
    const HWND main = MainWindow();
    if (!box || !main) return 1;
    const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC)) << 16);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, down);
    PostMessageW(box, WM_KEYUP, VK_RETURN, down | static_cast<LPARAM>(0xC0000000u));
    return WaitUntil([&] { return !IsWindow(box) && IsWindowEnabled(main); }) ? 0 : 1;
  }
  if (std::strcmp(command, "close") == 0) {
    const HWND main = MainWindow();
    if (!main) return 1;
    PostClick(main, kCloseButton);
    return WaitUntil([&] { return !IsWindow(main); }) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: demo-driver wait-main | click-repair | confirm | close\n");
  return 2;
}
