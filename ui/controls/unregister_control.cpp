#include "ui/controls/unregister_control.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/model/control_ref.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"

int UnregisterControl(int windowIndex, int controlId) {
  const ControlRef leaving = ControlOfWindow(windowIndex, controlId);
  const ResolvedControl found = Resolve(leaving);
  if (!found) return 0;
  WindowState* skin = found.Window->Owner;
  const SerialNumber serial = leaving.Serial;
  if (skin) {
    ForgetControl(*skin, serial);
    // Its access key goes with it: the id is free for the next control registered.
    std::erase_if(skin->Accelerators, [&](const Accelerator& a) { return a.ControlId == controlId; });
    if (skin->TooltipWindow) {
      TOOLINFOA tool{};
      tool.cbSize = TTTOOLINFOA_V2_SIZE;
      tool.hwnd = leaving.Window;
      tool.uId = static_cast<UINT_PTR>(controlId);
      SendMessageA(skin->TooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  // The tooltip's notifications reach the window's routines: it is looked up again.
  const ResolvedControl ending = Resolve(leaving);
  if (!ending) return 1;
  StopTimersOfControl(*ending.Window, serial);
  SendToControl(leaving, WM_DESTROY);

  // The control's handler may have changed the table (or let the window go).
  const ResolvedControl still = Resolve(leaving);
  if (!still) return 1;
  WindowRecord& host = *still.Window;
  HostedControl* control = still.Control->Control;
  StopTimersOfControl(host, serial);
  control->WindowIndex = 0;
  control->ControlId = 0;
  control->Serial = 0;
  const RectF vacated = still.Control->Bounds;
  host.ControlTable.erase(host.ControlTable.begin() + (still.ControlIndex - 1));
  RekeyControlTimers(host, still.WindowIndex);
  RedrawRect(host, vacated, PresentNow, 1);
  return 1;
}
