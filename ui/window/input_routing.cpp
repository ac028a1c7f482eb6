// Input routing of a skinned window: hover, press, click, focus, dragging and resize grips
// for the mouse; keys, characters, Tab, Enter/Space and Alt+key accelerators for the
// keyboard; the wheel.
//
// Application routines and control handlers may destroy the window, detach it or remove
// controls from inside any call out. The routines below name the controls they work on by
// reference and take a CallOutGuard, which tells after each call out whether the window
// and the control are still there.
#include "ui/window/input_routing.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ui/model/call_out_guard.h"
#include "ui/model/geometry.h"
#include "ui/model/resize_zone.h"
#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

bool IsCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

LPCSTR ZoneCursor(int zone) {
  switch (zone) {
    case ZoneLeft:
    case ZoneRight:
      return MAKEINTRESOURCEA(32644);  // IDC_SIZEWE
    case ZoneTop:
    case ZoneBottom:
      return MAKEINTRESOURCEA(32645);  // IDC_SIZENS
    case ZoneTopLeft:
    case ZoneBottomRight:
      return MAKEINTRESOURCEA(32642);  // IDC_SIZENWSE
    default:
      return MAKEINTRESOURCEA(32643);  // IDC_SIZENESW
  }
}

// Letters compare without regard to case; other bytes as they are.
unsigned char FoldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Where Tab moves the focus from control `from`: the next tab stop, wrapping after the last.
// Each control is looked at once; 0 when none qualifies.
int NextTabStop(int windowIndex, int from, int iconId) {
  const WindowRecord* record = FindRecord(windowIndex);
  if (!record) return 0;
  const auto& controls = record->ControlTable;
  const int count = static_cast<int>(controls.size());
  int index = (from >= 1 && from <= count) ? from : 0;
  for (int looked = 0; looked < count; ++looked) {
    index = index % count + 1;
    if (IsTabStop(*controls[index - 1], iconId)) return index;
  }
  return 0;
}

}  // namespace

bool IsTabStop(const ControlRecord& control, int iconId) {
  return control.Visible != 0 && control.Control->Disabled == 0 && control.Pressable != 0 &&
         control.Kind != ControlKind::CaptionButton && control.ControlId != iconId;
}

int HitTestControlsAt(int windowIndex, int x, int y, int* controlId) {
  if (controlId) *controlId = 0;
  const WindowRecord* record = FindRecord(windowIndex);
  if (!record) return 0;
  const auto& controls = record->ControlTable;
  for (int i = static_cast<int>(controls.size()); i >= 1; --i) {
    const ControlRecord& control = *controls[i - 1];
    if (control.Visible != 0 && PointInBounds(control.Bounds, static_cast<float>(x), static_cast<float>(y))) {
      if (controlId) *controlId = control.ControlId;
      return i;
    }
  }
  return 0;
}

int HitTestControls(int windowIndex, LPARAM lParam, int* controlId) {
  return HitTestControlsAt(windowIndex, MouseX(lParam), MouseY(lParam), controlId);
}

int BorderZone(LPARAM lParam, int width, int height, int dpi) {
  const int zone = ResizeZoneAt(MouseX(lParam), MouseY(lParam), width, height, dpi);
  if (zone != ZoneNone) SetCursor(LoadCursorA(nullptr, ZoneCursor(zone)));
  return zone;
}

int SkinWindow::RouteMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* hitControl) {
  int unused = 0;
  int& out = hitControl ? *hitControl : unused;
  out = 0;
  if (!IsSkinnedBy(*this, window) || Busy != 0) return 0;
  if (HandleBorder(window, message, lParam) == 1) return 0;

  if (Pressing != 0) {
    // Everything goes to the pressed control; the button-up ends the press.
    const CallOutGuard guard(*this, window);
    SendToControl(PressedControl.Ref(), message, wParam, lParam);
    if (message != WM_LBUTTONUP || !guard.WindowThere()) return 0;
    // The press may have ended inside the handler (capture lost, control removed).
    const ControlRef pressed = Pressing != 0 ? PressedControl.Ref() : ControlRef{};
    // The press ends before the capture is released: the capture change the release causes
    // must not be taken for a lost press.
    Pressing = 0;
    PressedControl.Clear();
    ReleaseCapture();
    if (!guard.WindowThere()) return 0;
    out = HitTestControls(WindowIndex, lParam);
    if (!pressed || ControlAt(WindowIndex, out) != pressed) return 0;
    // Released over the control that was pressed: a click.
    const CallOutGuard clicked(*this, window, pressed);
    SendToControl(clicked.Ref(), MsgClick);
    out = 0;
    if (!clicked.WindowThere()) return 0;
    if (pressed.Serial == IconControl.Serial && clicked.Holds()) {
      ShowSystemMenu(window, lParam);
      if (!clicked.WindowThere()) return 0;
    }
    RaiseControlEvent(OnClick, window, clicked.Ref());
    out = clicked.Current().ControlIndex;
    return 0;
  }

  out = HitTestControls(WindowIndex, lParam);
  // The control under the point: routing stops when it or the window goes in a call out.
  const CallOutGuard hit(*this, window, ControlAt(WindowIndex, out));
  const ControlRef& hitRef = hit.Ref();
  auto stop = [&] {
    if (hit.WindowThere()) HoverControl.Clear();
    out = 0;
    return 0;
  };

  // Leaving the control the mouse was over.
  if (const ResolvedControl hover = Resolve(HoverControl.Ref());
      hover && HoverControl.Ref() != hitRef && hover.Control->Visible != 0) {
    const ControlRef left = HoverControl.Ref();
    PaintControl(left, PaintMouseLeft);
    if (!hit.Holds()) return stop();
    RaiseControlEvent(OnMouseLeave, window, left);
    if (!hit.Holds()) return stop();
  }

  if (hitRef) {
    if (message == WM_LBUTTONDOWN) {
      const ControlRecord& record = *hit.Current().Control;
      if (record.Pressable != 0 && record.Control->Disabled == 0) {
        ShowFocusFrame = 0;
        Pressing = 1;
        PressedControl = hit.Current().ControlIndex;
        SetCapture(window);
        if (!hit.Holds()) return stop();
        if (!MoveFocus(window, hit.Ref(), FocusCause::Press)) return stop();
      } else if ((NoDrag & 1) == 0) {
        // The system moves the window while the button is held.
        SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        if (!hit.Holds()) return stop();
      }
    }

    // Every mouse message reaches the control under the point, the press included.
    SendToControl(hit.Ref(), message, wParam, lParam);
    if (!hit.Holds()) return stop();

    const int cursorId = hit.Current().Control->Control->CursorId;
    if (cursorId != 0 && cursorId != kArrowCursor) SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId)));

    if (message == WM_MOUSEMOVE && hitRef != HoverControl.Ref()) {
      RaiseControlEvent(OnMouseEnter, window, hit.Ref());
      if (!hit.Holds()) return stop();
      const ControlRecord& entered = *hit.Current().Control;
      HostedControl* tipOwner = entered.Control;
      if (entered.Kind == ControlKind::CaptionButton) {
        tipOwner = nullptr;
        for (const auto& button : CaptionButtons) {
          if (button && button->Serial == hitRef.Serial) {
            tipOwner = button.get();
            break;
          }
        }
      }
      if (tipOwner) {
        const std::string tip = entered.Control->TipText;
        tipOwner->ShowTip(tip);
        if (!hit.Holds()) return stop();
      }
    }
  } else if (message == WM_LBUTTONDOWN) {
    // A press on the empty window: focus to the window, and drag it.
    if (!TakeKeyboardFocus(window)) return 0;
    if ((NoDrag & 1) == 0) {
      SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      if (!hit.WindowThere()) return 0;
    }
  }

  out = hit.Current().ControlIndex;
  HoverControl = out;
  return 0;
}

int SkinWindow::HandleBorder(HWND window, UINT message, LPARAM lParam) {
  if (FixedSize != 0 || Pressing != 0) return 0;
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return 0;
  if (IsZoomed(window)) return 0;
  const int zone = BorderZone(lParam, WindowSize.Width, WindowSize.Height, DpiOf(WindowIndex));
  if (zone == ZoneNone) return 0;
  // The grip takes the mouse from the control it was over; HoverControl stays.
  if (HoverControl != 0) {
    PaintControl(HoverControl.Ref(), PaintGripTaken);
    if (!IsSkinnedBy(*this, window)) return 1;
  }
  if (message == WM_LBUTTONDOWN) SendMessageA(window, WM_SYSCOMMAND, SC_SIZE | zone, 0);
  return 1;
}

void SkinWindow::HandleCaptureChanged(HWND window, HWND newCapture) {
  if (newCapture == window || !IsSkinnedBy(*this, window)) return;
  if (Pressing == 0 && PressedControl == 0) return;
  // The capture went elsewhere in the middle of a press: the press ends without a click and
  // the control loses its pressed look.
  const ControlRef pressed = PressedControl.Ref();
  Pressing = 0;
  PressedControl.Clear();
  PaintControl(pressed);
}

bool SkinWindow::ClickByKey(HWND window, const ControlRef& control) {
  const CallOutGuard guard(*this, window);
  SendToControl(control, MsgClick);
  if (!guard.WindowThere()) return false;
  RaiseControlEvent(OnClick, window, control);
  if (!guard.WindowThere()) return false;
  PaintControl(control);
  return guard.WindowThere();
}

void SkinWindow::HandleKeyDown(HWND window, WPARAM key, LPARAM lParam) {
  if (FocusControl == 0) return;
  const CallOutGuard focus(*this, window, FocusControl.Ref());

  if (OnKeyDown) {
    const KeyRoutine routine = OnKeyDown;
    CallingOut();
    if (routine(window, focus.Ref().ControlId, key, lParam) != -1) return;
    if (!focus.Holds()) return;
  }

  const ControlRecord& record = *focus.Current().Control;
  if (record.Kind == ControlKind::EditBox) {
    const bool editKey = IsCtrlDown() && (key == 'A' || key == 'C' || key == 'V' || key == 'X');
    const bool caretKey = key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE;
    if (editKey || caretKey) {
      SendToControl(focus.Ref(), WM_CHAR, key, DblClickMarker);
      if (!focus.Holds()) return;
    }
  } else if (key == VK_TAB) {
    if (IsCtrlDown() && record.Kind == ControlKind::TabbedPanel) {
      SendToControl(focus.Ref(), MsgCtrlTab);
      if (!focus.Holds()) return;
    }
  } else if (key == VK_RETURN || key == VK_SPACE) {
    if (record.Visible != 0 && record.Control->Disabled == 0) {
      if (!ClickByKey(window, focus.Ref()) || !focus.Holds()) return;
    }
  }
  SendToControl(focus.Ref(), WM_KEYDOWN, key, lParam);
}

void SkinWindow::HandleKeyUp(HWND window, WPARAM key, LPARAM lParam) {
  if (key != VK_TAB) {
    SendKeyToFocusControl(window, OnKeyUp, WM_KEYUP, key, lParam);
    return;
  }

  // Tab moves the focus forward when it is released; Shift does not reverse it.
  if (IsCtrlDown()) return;
  const int next = NextTabStop(WindowIndex, FocusControl, IconControl.ControlId);
  if (next == 0) return;  // nothing can take the focus: it stays where it was
  MoveFocus(window, ControlAt(WindowIndex, next), FocusCause::Tab);
}

void SkinWindow::HandleChar(HWND window, WPARAM character, LPARAM lParam) {
  SendKeyToFocusControl(window, OnChar, WM_CHAR, character, lParam);
}

void SkinWindow::SendKeyToFocusControl(HWND window, const KeyRoutine& handler, UINT message, WPARAM key,
                                       LPARAM lParam) {
  if (FocusControl == 0) return;
  const CallOutGuard focus(*this, window, FocusControl.Ref());
  if (handler) {
    const KeyRoutine routine = handler;  // the routine may replace itself
    CallingOut();
    if (routine(window, focus.Ref().ControlId, key, lParam) != -1) return;
    if (!focus.WindowThere()) return;
  }
  SendToControl(focus.Ref(), message, key, lParam);
}

void SkinWindow::HandleSysKeyDown(HWND window, WPARAM key, LPARAM) {
  if (!IsSkinnedBy(*this, window)) return;
  const unsigned char pressed = FoldCase(static_cast<unsigned char>(key & 0xFF));
  for (std::size_t i = 0; i < Accelerators.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(Accelerators[i].Key & 0xFF)) != pressed) continue;
    const ControlRef target = ControlWithId(window, Accelerators[i].ControlId);
    // A record whose control was removed, is hidden or is disabled is passed over.
    const ResolvedControl found = Resolve(target);
    if (!found || found.Control->Visible == 0 || found.Control->Control->Disabled != 0) continue;
    ClickByKey(window, target);
    return;
  }
}

LRESULT SkinWindow::SetAccelerator(WPARAM controlId, LPARAM key) {
  const int id = static_cast<int>(controlId);
  const auto found =
      std::find_if(Accelerators.begin(), Accelerators.end(), [&](const Accelerator& a) { return a.ControlId == id; });
  if (key == 0) {
    if (found == Accelerators.end()) return 0;
    Accelerators.erase(found);
    return 1;
  }
  if (found != Accelerators.end()) {
    found->Key = static_cast<int>(key);
  } else {
    Accelerators.push_back({static_cast<int>(key), id});
  }
  return 1;
}

void SkinWindow::HandleMouseWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsSkinnedBy(*this, window)) return;
  // The wheel's point is in screen coordinates.
  const RECT& rect = RecordOf(WindowIndex).WindowRect;
  const int hit = HitTestControlsAt(WindowIndex, MouseX(lParam) - rect.left, MouseY(lParam) - rect.top);
  if (hit > 0) SendToControl(ControlAt(WindowIndex, hit), message, wParam, lParam, PresentInFrame);
}
