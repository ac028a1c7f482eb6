#include "ui/controls/unregister_control.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"

int UnregisterControl(int windowIndex, int controlId) {
  int c = FindControl(windowIndex, controlId);
  if (c < 1) return 0;
  WindowRecord& window = RecordOf(windowIndex);
  WindowState* skin = window.Owner;
  if (skin) {
    if (skin->Pressing == 1 && skin->PressedControl == c) {
      // The control that holds the press goes: the press ends with it. A press on another
      // control goes on.
      skin->Pressing = 0;
      skin->PressedControl = 0;
      ReleaseCapture();
    }
    skin->FocusControl = ShiftStateIndex(skin->FocusControl, c);
    skin->HoverControl = ShiftStateIndex(skin->HoverControl, c);
    skin->PressedControl = ShiftStateIndex(skin->PressedControl, c);
    // Its access key goes with it: the id is free for the next control registered.
    std::erase_if(skin->Accelerators, [&](const Accelerator& a) { return a.ControlId == controlId; });
    if (skin->TooltipWindow) {
      TOOLINFOA tool{};
      tool.cbSize = TTTOOLINFOA_V2_SIZE;
      tool.hwnd = window.Hwnd;
      tool.uId = static_cast<UINT_PTR>(controlId);
      SendMessageA(skin->TooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  StopTimersOfControl(window, controlId);
  HWND host = window.Hwnd;
  SendToControl(windowIndex, c, host, WM_DESTROY, 0, 0, 1, 0);

  // The control's handler may have changed the table (or let the window go): look again.
  windowIndex = WindowIndexOf(host);
  c = FindControl(windowIndex, controlId);
  if (c < 1) return 1;
  WindowRecord& still = RecordOf(windowIndex);
  HostedControl* control = still.ControlTable[c - 1]->Control;
  StopTimersOfControl(still, controlId);
  control->WindowIndex = 0;
  control->ControlId = 0;
  const RectF vacated = still.ControlTable[c - 1]->Bounds;
  still.ControlTable.erase(still.ControlTable.begin() + (c - 1));
  RekeyControlTimers(still, windowIndex);
  RedrawRect(still, vacated, 1, 1);
  return 1;
}
