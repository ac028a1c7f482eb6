// Reads the running program's main window from another process, as a screen reader does,
// and checks that the repair button and each caption button give their rectangles on the
// screen in pixels: the window's screen origin plus the design rectangle scaled with
// MulDiv(design, dpi, 96). Run by tests/startup_dpi_test.sh in a prefix whose system DPI
// is `dpi`.
//
//   dpi_accessible_reader DPI
//
// Exit code 0: every rectangle is right; 1: a rectangle is wrong or the screen is not at
// DPI; 2: the window or its accessible object is not there (yet).
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_main.h"
#include "tests/support/accessible_client.h"
#include "ui/engine/display_dpi.h"

namespace {

constexpr int kExitRight = 0;
constexpr int kExitWrong = 1;
constexpr int kExitNotThere = 2;

// The design rectangles at 96 DPI (app/main_window.cpp and the caption layout).
constexpr RECT kRepairButton{17, 32, 17 + 256, 32 + 136};
// The caption buttons are anchored to the right edge: the frame margin 5 and 3 more, then
// 11 extra for the close button, then 28 per button, right to left.
constexpr int kCaptionFromRight = 5 + 3 + 11;
constexpr int kCaptionStep = 28;
constexpr int kCaptionTop = 6;
constexpr int kCaptionHeight = 19;
struct CaptionButton {
  const wchar_t* Name;
  const char* Label;
  int Width;
};
constexpr CaptionButton kCaptionButtons[] = {
    {L"关闭", "close", 39}, {L"最小化", "minimise", 28}, {L"换肤", "skin", 28}};

int S(int design, int dpi) { return MulDiv(design, dpi, 96); }

// `label`: the name in ASCII, for the report.
bool Check(IAccessible* object, const wchar_t* name, const char* label, const RECT& expected) {
  const ChildInfo child = FindChild(object, name);
  const RECT& got = child.Screen;
  const bool right = child.Id != 0 && EqualRect(&got, &expected);
  std::printf("%s %s: (%ld, %ld, %ld, %ld), expected (%ld, %ld, %ld, %ld)%s\n", right ? "ok" : "FAIL", label, got.left,
              got.top, got.right, got.bottom, expected.left, expected.top, expected.right, expected.bottom,
              child.Id != 0 ? "" : " - not found");
  return right;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dpi_accessible_reader DPI\n");
    return kExitWrong;
  }
  const int dpi = std::atoi(argv[1]);
  // A screen reader is DPI aware: it reads, and compares with, pixels.
  DeclarePerMonitorDpiAwareness();
  if (ScreenDpi() != dpi) {
    std::printf("FAIL: the screen is at %d DPI, not %d\n", ScreenDpi(), dpi);
    return kExitWrong;
  }
  HWND window = FindWindowA(kMainWindowClass, kMainWindowCaption);
  if (!window) {
    std::printf("the main window is not there\n");
    return kExitNotThere;
  }
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int result = kExitNotThere;
  if (IAccessible* object = AccessibleOf(window)) {
    RECT origin{};
    GetWindowRect(window, &origin);
    const int width = origin.right - origin.left;
    bool right = true;
    RECT repair{origin.left + S(kRepairButton.left, dpi), origin.top + S(kRepairButton.top, dpi), 0, 0};
    repair.right = repair.left + S(kRepairButton.right - kRepairButton.left, dpi);
    repair.bottom = repair.top + S(kRepairButton.bottom - kRepairButton.top, dpi);
    right &= Check(object, L"一键定位", "repair button", repair);
    int fromRight = kCaptionFromRight;
    for (const CaptionButton& button : kCaptionButtons) {
      fromRight += kCaptionStep;
      RECT expected{origin.left + width - S(fromRight, dpi), origin.top + S(kCaptionTop, dpi), 0, 0};
      expected.right = expected.left + S(button.Width, dpi);
      expected.bottom = expected.top + S(kCaptionHeight, dpi);
      right &= Check(object, button.Name, button.Label, expected);
    }
    object->Release();
    result = right ? kExitRight : kExitWrong;
  } else {
    std::printf("the main window gives no accessible object\n");
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}
