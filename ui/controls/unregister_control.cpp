#include "ui/controls/unregister_control.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"

int UnregisterControl(int windowIndex, int controlId) {
  const int c = FindControl(windowIndex, controlId);
  if (c < 1) return 0;
  WindowRecord& window = RecordOf(windowIndex);
  WindowState* skin = window.Owner;
  if (skin) {
    if (skin->Pressing == 1) {
      skin->Pressing = 0;
      ReleaseCapture();
    }
    skin->FocusControl = ShiftStateIndex(skin->FocusControl, c);
    skin->HoverControl = ShiftStateIndex(skin->HoverControl, c);
    skin->PressedControl = ShiftStateIndex(skin->PressedControl, c);
    if (skin->TooltipWindow) {
      TOOLINFOA tool{};
      tool.cbSize = TTTOOLINFOA_V2_SIZE;
      tool.hwnd = window.Hwnd;
      tool.uId = static_cast<UINT_PTR>(controlId);
      SendMessageA(skin->TooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  SendToControl(windowIndex, c, window.Hwnd, WM_DESTROY, 0, 0, 1, 0);
  HostedControl* control = ControlRecordOf(windowIndex, c).Control;
  control->WindowIndex = 0;
  control->ControlId = 0;
  const RectF vacated = ControlRecordOf(windowIndex, c).Bounds;
  window.ControlTable.erase(window.ControlTable.begin() + (c - 1));
  RedrawRect(window, vacated, 1, 1);
  return 1;
}
