// A control of a skinned window named by what stays the same while it lives: its window,
// its id and the serial of its registration. Window and control indices shift whenever
// windows or controls come and go, and a control id is given again to the next control
// registered, so code that holds on to a control across a call out holds a reference and
// resolves it when it uses it: it resolves to the same registration or to nothing. The id
// and the indices the control protocol carries (HandleMessage arguments, timer ids) are
// read from what it resolves to at that point.
#pragma once

#include <windows.h>

#include "ui/model/window_model.h"

struct ControlRef {
  HWND Window = nullptr;
  int ControlId = 0;
  SerialNumber Serial = 0;

  explicit operator bool() const { return Serial != 0; }
  friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// What a reference resolves to now: the records and the current 1-based indices, valid
// until the next call out. False once the window's skin or the control is gone; while the
// window is still skinned, its record and index are given even then.
struct ResolvedControl {
  WindowRecord* Window = nullptr;
  ControlRecord* Control = nullptr;
  int WindowIndex = 0;
  int ControlIndex = 0;

  explicit operator bool() const { return Control != nullptr; }
};

ResolvedControl Resolve(const ControlRef& control);
// The record of a skinned window and its index now; empty (null, 0) when it is not skinned.
struct ResolvedWindow {
  WindowRecord* Window = nullptr;
  int WindowIndex = 0;
};
ResolvedWindow ResolveWindow(HWND window);
// The record of `window` while it has the skin `serial`; null once that skin is gone.
WindowRecord* ResolveSkin(HWND window, SerialNumber serial);
// The reference of a registered control.
ControlRef RefTo(const ControlRecord& control);
// The reference of the control at an index pair; an empty one for an index that is not valid.
ControlRef ControlAt(int windowIndex, int controlIndex);
// The reference of the control that has id `controlId` now in the window of record
// `windowIndex` / in `window`; empty (naming the window only) when none has it.
ControlRef ControlOfWindow(int windowIndex, int controlId);
ControlRef ControlWithId(HWND window, int controlId);

// SendToControl to the control the reference names now; 0 when it is gone.
LRESULT SendToControl(const ControlRef& to, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                      int present = PresentNow, int delivery = DeliverIfLive);
// Delivers a message without parameters even to a hidden control or one whose delivery is
// switched off.
LRESULT SendForced(const ControlRef& to, UINT message);
// Asks the control for a WM_PAINT of `cause`.
LRESULT PaintControl(const ControlRef& control, PaintCause cause = PaintNormal, int present = PresentNow);
