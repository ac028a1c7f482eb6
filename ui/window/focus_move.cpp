// The keyboard focus: the one way it moves between the controls of a skinned window (the
// control that loses it is repainted without its focus look; what else happens depends on
// the cause), and how the window takes it from other windows.
#include "ui/model/call_out_guard.h"
#include "ui/window/skin_window.h"

bool SkinWindow::MoveFocus(HWND window, const ControlRef& to, FocusCause cause) {
  const CallOutGuard guard(*this, window, to);
  const bool raisesEvents = cause == FocusCause::Press || cause == FocusCause::Tab;
  const int present = cause == FocusCause::Program ? PresentInFrame : PresentNow;
  // A press goes on only while the pressed control is there; the other causes while the
  // window is.
  auto goesOn = [&] { return cause == FocusCause::Press ? guard.Holds() : guard.WindowThere(); };

  const ControlRef former = FocusControl.Ref();
  FocusControl = Resolve(to).ControlIndex;
  // Tab loses the focus even from the control it lands on again (it is the only tab stop).
  const ResolvedControl old = Resolve(former);
  if (old && (cause == FocusCause::Tab || former != to) && old.Control->Visible != 0) {
    PaintControl(former, PaintFocusLost, present);
    if (!goesOn()) return false;
    if (raisesEvents) {
      RaiseControlEvent(OnLostFocus, window, former);
      if (!goesOn()) return false;
    }
  }

  switch (cause) {
    case FocusCause::Press:
      RaiseControlEvent(OnGotFocus, window, to);
      if (!goesOn()) return false;
      return TakeKeyboardFocus(window) && goesOn();
    case FocusCause::Tab: {
      // The routines may have moved the focus on: the control that has it now is shown.
      const ControlRef focus = FocusControl.Ref();
      if (!focus) return false;
      ShowFocusFrame = 1;
      PaintControl(focus);
      if (!goesOn()) return false;
      RaiseControlEvent(OnGotFocus, window, FocusControl.Ref());
      if (!goesOn()) return false;
      return TakeKeyboardFocus(window);
    }
    case FocusCause::Program:
      PaintControl(to, PaintNormal, present);
      return goesOn();
    case FocusCause::WindowLostFocus:
      return goesOn();
  }
  return goesOn();
}

bool SkinWindow::TakeKeyboardFocus(HWND window) {
  HWND focus = GetFocus();
  if (focus == window) return true;
  const CallOutGuard guard(*this, window);
  if (focus) {
    SendMessageA(focus, WM_KILLFOCUS, 0, 0);
    if (!guard.WindowThere()) return false;
  }
  SetFocus(window);
  return guard.WindowThere();
}
