#include "tests/support/main_window_fixture.h"

#include "app/program_main.h"
#include "tests/support/skin_test_window.h"

HWND OpenMainWindowAsAtStart() {
  ConstructGlobals();
  const HWND window = CreateMainWindow();
  if (!window) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  PumpMessages();
  return window;
}

void CloseMainWindowAsAtExit(HWND window) {
  if (IsWindow(window)) DestroyWindow(window);
  ReleaseGlobals();
}
