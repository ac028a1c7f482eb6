// What the window does for the application around its controls: raising a control event
// to the application's routine, and the system menu shown over the window icon.
#include "ui/model/control_ref.h"
#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"
#include "ui/window/mouse_point.h"
#include "ui/window/skin_window.h"

void SkinWindow::RaiseControlEvent(ControlEventRoutine routine, HWND window, const ControlRef& control) {
  const ResolvedControl target = Resolve(control);
  if (!routine || !target) return;
  const int controlId = target.Control->ControlId;
  HostedControl* const hosted = target.Control->Control;
  const int kind = target.Control->Kind;
  CallingOut();
  routine(window, controlId, hosted, kind);
}

void SkinWindow::ShowSystemMenu(HWND window, LPARAM lParam) {
  // A copy: the message below may end the skin.
  const RECT rect = RecordOf(WindowIndex).WindowRect;
  SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  TrackPopupMenu(SystemMenu, 0, rect.left + MouseX(lParam) + 5, rect.top + MouseY(lParam) + 10, 0, window, nullptr);
  SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}
