// Input routing of a skinned window: hover, press, click, focus, dragging and resize grips
// for the mouse; keys, characters, Tab, Enter/Space and Alt+key accelerators for the
// keyboard; the wheel.
//
// Application routines and control handlers may destroy the window, detach it or remove
// controls from inside any call out. After each one the routines below ask IsAttachedTo
// before touching the window again, and find the controls they still work on again by id:
// indices shift when an earlier control is removed.
#include "ui/window/input_routing.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ui/model/geometry.h"
#include "ui/model/resize_zone.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// The current index of the control with `controlId`; 0 when it is gone.
int IndexOfId(int windowIndex, int controlId) { return controlId == 0 ? 0 : FindControl(windowIndex, controlId); }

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

// Gives `window` the keyboard focus, telling the window that had it first. False when a
// call out took the window away from `skin`.
bool TakeKeyboardFocus(const SkinWindow& skin, HWND window) {
  HWND focus = GetFocus();
  if (focus == window) return true;
  if (focus) {
    SendMessageA(focus, WM_KILLFOCUS, 0, 0);
    if (!skin.IsAttachedTo(window)) return false;
  }
  SetFocus(window);
  return skin.IsAttachedTo(window);
}

// The click of Enter/Space and of an accelerator: MsgClick to the control, the click event,
// then a repaint of the control. False when a call out took the window away.
bool ClickByKey(const SkinWindow& skin, HWND window, int controlId, const std::function<void(int)>& raiseClick) {
  SendToControl(skin.WindowIndex, IndexOfId(skin.WindowIndex, controlId), window, MsgClick, 0, 0, 1, 0);
  if (!skin.IsAttachedTo(window)) return false;
  raiseClick(IndexOfId(skin.WindowIndex, controlId));
  if (!skin.IsAttachedTo(window)) return false;
  SendToControl(skin.WindowIndex, IndexOfId(skin.WindowIndex, controlId), window, WM_PAINT, 0, -1, 1, 0);
  return skin.IsAttachedTo(window);
}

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

int BorderZone(LPARAM lParam, int width, int height) {
  const int zone = ResizeZoneAt(MouseX(lParam), MouseY(lParam), width, height);
  if (zone != ZoneNone) SetCursor(LoadCursorA(nullptr, ZoneCursor(zone)));
  return zone;
}

int SkinWindow::RouteMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* hitControl) {
  int unused = 0;
  int& out = hitControl ? *hitControl : unused;
  out = 0;
  if (!IsAttachedTo(window) || Busy != 0) return 0;
  if (HandleBorder(window, message, lParam) == 1) return 0;

  if (Pressing != 0) {
    // Everything goes to the pressed control; the button-up ends the press.
    SendToControl(WindowIndex, PressedControl, window, message, wParam, lParam, 1, 0);
    if (message != WM_LBUTTONUP || !IsAttachedTo(window)) return 0;
    // The press may have ended inside the handler (capture lost, control removed).
    const int pressedId =
        (Pressing != 0 && IsValidIndex(WindowIndex, PressedControl, true))
            ? ControlRecordOf(WindowIndex, PressedControl).ControlId
            : 0;
    // The press ends before the capture is released: the capture change the release causes
    // must not be taken for a lost press.
    Pressing = 0;
    PressedControl = 0;
    ReleaseCapture();
    if (!IsAttachedTo(window)) return 0;
    int hitId = 0;
    out = HitTestControls(WindowIndex, lParam, &hitId);
    if (pressedId == 0 || hitId != pressedId) return 0;
    // Released over the control that was pressed: a click.
    SendToControl(WindowIndex, out, window, MsgClick, 0, 0, 1, 0);
    if (!IsAttachedTo(window)) {
      out = 0;
      return 0;
    }
    if (hitId == IconControl.ControlId && IndexOfId(WindowIndex, hitId) != 0) {
      ShowSystemMenu(window, lParam);
      if (!IsAttachedTo(window)) {
        out = 0;
        return 0;
      }
    }
    RaiseControlEvent(ControlEventRoutine(OnClick), window, IndexOfId(WindowIndex, hitId));
    out = IsAttachedTo(window) ? IndexOfId(WindowIndex, hitId) : 0;
    return 0;
  }

  int hitId = 0;
  int hit = HitTestControls(WindowIndex, lParam, &hitId);
  out = hit;
  // After a call out: false when the window or the control under the point is gone, and
  // routing stops; otherwise the control's current index.
  auto hitStillThere = [&]() -> bool {
    if (!IsAttachedTo(window)) {
      out = 0;
      return false;
    }
    hit = IndexOfId(WindowIndex, hitId);
    out = hit;
    if (hit == 0 && hitId != 0) {
      HoverControl = 0;
      return false;
    }
    return true;
  };

  // Leaving the control the mouse was over.
  if (HoverControl != 0 && hit != HoverControl && IsValidIndex(WindowIndex, HoverControl, true) &&
      ControlRecordOf(WindowIndex, HoverControl).Visible != 0) {
    const int hoverId = ControlRecordOf(WindowIndex, HoverControl).ControlId;
    SendToControl(WindowIndex, HoverControl, window, WM_PAINT, 0, 1, 1, 0);
    if (!hitStillThere()) return 0;
    RaiseControlEvent(ControlEventRoutine(OnMouseLeave), window, IndexOfId(WindowIndex, hoverId));
    if (!hitStillThere()) return 0;
  }

  if (hit > 0) {
    if (message == WM_LBUTTONDOWN) {
      const ControlRecord& record = ControlRecordOf(WindowIndex, hit);
      if (record.Pressable != 0 && record.Control->Disabled == 0) {
        ShowFocusFrame = 0;
        Pressing = 1;
        PressedControl = hit;
        SetCapture(window);
        if (!hitStillThere()) return 0;
        const int old = FocusControl;
        FocusControl = hit;
        if (old != hit && old != 0 && IsValidIndex(WindowIndex, old, true) &&
            ControlRecordOf(WindowIndex, old).Visible != 0) {
          const int oldId = ControlRecordOf(WindowIndex, old).ControlId;
          SendToControl(WindowIndex, old, window, WM_PAINT, 0, 2, 1, 0);
          if (!hitStillThere()) return 0;
          RaiseControlEvent(ControlEventRoutine(OnLostFocus), window, IndexOfId(WindowIndex, oldId));
          if (!hitStillThere()) return 0;
        }
        RaiseControlEvent(ControlEventRoutine(OnGotFocus), window, hit);
        if (!hitStillThere()) return 0;
        if (!TakeKeyboardFocus(*this, window) || !hitStillThere()) return 0;
      } else if ((NoDrag & 1) == 0) {
        // The system moves the window while the button is held.
        SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        if (!hitStillThere()) return 0;
      }
    }

    // Every mouse message reaches the control under the point, the press included.
    SendToControl(WindowIndex, hit, window, message, wParam, lParam, 1, 0);
    if (!hitStillThere()) return 0;

    const int cursorId = ControlRecordOf(WindowIndex, hit).Control->CursorId;
    if (cursorId != 0 && cursorId != kArrowCursor) SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId)));

    if (message == WM_MOUSEMOVE && hit != HoverControl) {
      RaiseControlEvent(ControlEventRoutine(OnMouseEnter), window, hit);
      if (!hitStillThere()) return 0;
      const ControlRecord& entered = ControlRecordOf(WindowIndex, hit);
      HostedControl* tipOwner = entered.Control;
      if (entered.Kind == ControlKind::CaptionButton) {
        tipOwner = nullptr;
        for (const auto& button : CaptionButtons) {
          if (button && button->ControlId == hitId) {
            tipOwner = button.get();
            break;
          }
        }
      }
      if (tipOwner) {
        const std::string tip = entered.Control->TipText;
        tipOwner->ShowTip(tip);
        if (!hitStillThere()) return 0;
      }
    }
  } else if (message == WM_LBUTTONDOWN) {
    // A press on the empty window: focus to the window, and drag it.
    if (!TakeKeyboardFocus(*this, window)) return 0;
    if ((NoDrag & 1) == 0) {
      SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      if (!IsAttachedTo(window)) return 0;
    }
  }

  HoverControl = hit;
  return 0;
}

int SkinWindow::HandleBorder(HWND window, UINT message, LPARAM lParam) {
  if (FixedSize != 0 || Pressing != 0) return 0;
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return 0;
  if (IsZoomed(window)) return 0;
  const int zone = BorderZone(lParam, WindowSize.Width, WindowSize.Height);
  if (zone == ZoneNone) return 0;
  // The grip takes the mouse from the control it was over; HoverControl stays.
  if (HoverControl != 0) {
    SendToControl(WindowIndex, HoverControl, window, WM_PAINT, 0, 0, 1, 0);
    if (!IsAttachedTo(window)) return 1;
  }
  if (message == WM_LBUTTONDOWN) SendMessageA(window, WM_SYSCOMMAND, SC_SIZE | zone, 0);
  return 1;
}

void SkinWindow::HandleCaptureChanged(HWND window, HWND newCapture) {
  if (newCapture == window || !IsAttachedTo(window)) return;
  if (Pressing == 0 && PressedControl == 0) return;
  // The capture went elsewhere in the middle of a press: the press ends without a click and
  // the control loses its pressed look.
  const int pressed = PressedControl;
  Pressing = 0;
  PressedControl = 0;
  SendToControl(WindowIndex, pressed, window, WM_PAINT, 0, -1, 1, 0);
}

void SkinWindow::HandleKeyDown(HWND window, WPARAM key, LPARAM lParam) {
  if (!IsValidIndex(WindowIndex, FocusControl, true)) return;
  const int focusId = ControlRecordOf(WindowIndex, FocusControl).ControlId;
  int focus = FocusControl;
  // After a call out: false when the window or the control is gone.
  auto focusStillThere = [&]() -> bool {
    focus = IsAttachedTo(window) ? IndexOfId(WindowIndex, focusId) : 0;
    return focus != 0;
  };

  if (OnKeyDown) {
    const KeyRoutine routine = OnKeyDown;
    if (routine(window, focusId, key, lParam) != -1) return;
    if (!focusStillThere()) return;
  }

  const ControlRecord& record = ControlRecordOf(WindowIndex, focus);
  if (record.Kind == 9) {
    const bool editKey = IsCtrlDown() && (key == 'A' || key == 'C' || key == 'V' || key == 'X');
    const bool caretKey = key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE;
    if (editKey || caretKey) {
      SendToControl(WindowIndex, focus, window, WM_CHAR, key, DblClickMarker, 1, 0);
      if (!focusStillThere()) return;
    }
  } else if (key == VK_TAB) {
    if (IsCtrlDown() && record.Kind == 13) {
      SendToControl(WindowIndex, focus, window, MsgCtrlTab, 0, 0, 1, 0);
      if (!focusStillThere()) return;
    }
  } else if (key == VK_RETURN || key == VK_SPACE) {
    if (record.Visible != 0 && record.Control->Disabled == 0) {
      const bool attached = ClickByKey(*this, window, focusId, [&](int index) {
        RaiseControlEvent(ControlEventRoutine(OnClick), window, index);
      });
      if (!attached || !focusStillThere()) return;
    }
  }
  SendToControl(WindowIndex, focus, window, WM_KEYDOWN, key, lParam, 1, 0);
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
  const int old = FocusControl;
  FocusControl = next;
  if (IsValidIndex(WindowIndex, old, true) && ControlRecordOf(WindowIndex, old).Visible != 0) {
    const int oldId = ControlRecordOf(WindowIndex, old).ControlId;
    SendToControl(WindowIndex, old, window, WM_PAINT, 0, 2, 1, 0);
    if (!IsAttachedTo(window)) return;
    RaiseControlEvent(ControlEventRoutine(OnLostFocus), window, IndexOfId(WindowIndex, oldId));
    if (!IsAttachedTo(window)) return;
  }
  if (!IsValidIndex(WindowIndex, FocusControl, true)) {
    FocusControl = 0;
    return;
  }
  ShowFocusFrame = 1;
  SendToControl(WindowIndex, FocusControl, window, WM_PAINT, 0, -1, 1, 0);
  if (!IsAttachedTo(window)) return;
  RaiseControlEvent(ControlEventRoutine(OnGotFocus), window, FocusControl);
  if (!IsAttachedTo(window)) return;
  TakeKeyboardFocus(*this, window);
}

void SkinWindow::HandleChar(HWND window, WPARAM character, LPARAM lParam) {
  SendKeyToFocusControl(window, OnChar, WM_CHAR, character, lParam);
}

void SkinWindow::SendKeyToFocusControl(HWND window, const KeyRoutine& handler, UINT message, WPARAM key,
                                       LPARAM lParam) {
  if (!IsValidIndex(WindowIndex, FocusControl, true)) return;
  const int focusId = ControlRecordOf(WindowIndex, FocusControl).ControlId;
  if (handler) {
    const KeyRoutine routine = handler;  // the routine may replace itself
    if (routine(window, focusId, key, lParam) != -1) return;
    if (!IsAttachedTo(window)) return;
  }
  SendToControl(WindowIndex, IndexOfId(WindowIndex, focusId), window, message, key, lParam, 1, 0);
}

void SkinWindow::HandleSysKeyDown(HWND window, WPARAM key, LPARAM) {
  if (!IsAttachedTo(window)) return;
  const unsigned char pressed = FoldCase(static_cast<unsigned char>(key & 0xFF));
  for (std::size_t i = 0; i < Accelerators.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(Accelerators[i].Key & 0xFF)) != pressed) continue;
    const int controlId = Accelerators[i].ControlId;
    // A record whose control was removed, is hidden or is disabled is passed over.
    const int index = FindControl(WindowIndex, controlId);
    if (index == 0) continue;
    const ControlRecord& record = ControlRecordOf(WindowIndex, index);
    if (record.Visible == 0 || record.Control->Disabled != 0) continue;
    ClickByKey(*this, window, controlId, [&](int current) {
      RaiseControlEvent(ControlEventRoutine(OnClick), window, current);
    });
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
  if (!IsAttachedTo(window)) return;
  // The wheel's point is in screen coordinates.
  const RECT& rect = RecordOf(WindowIndex).WindowRect;
  const int hit = HitTestControlsAt(WindowIndex, MouseX(lParam) - rect.left, MouseY(lParam) - rect.top);
  if (hit > 0) SendToControl(WindowIndex, hit, window, message, wParam, lParam, 0, 0);
}
