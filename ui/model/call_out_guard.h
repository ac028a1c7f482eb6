// Application routines, control handlers and messages sent to windows may destroy a skinned
// window, undo its skin (and skin it again), or remove controls and register others in
// their place. Code that goes on after such a call out takes a guard before it and asks the
// guard afterwards whether what it works on is still there: the same skin (by its serial)
// and the same control registration (by its serial), never a newcomer with the same index
// or id.
#pragma once

#include <windows.h>

#include "ui/model/control_ref.h"
#include "ui/model/window_state.h"

// True while `skin` skins `window`: its record is in the table, names the window and
// belongs to `skin`.
bool IsSkinnedBy(const WindowState& skin, HWND window);
// The serial of the skin `skin` has on `window` now; 0 when it does not skin it.
SerialNumber SkinSerialOf(const WindowState& skin, HWND window);

class CallOutGuard {
 public:
  // Guards the window only.
  CallOutGuard(const WindowState& skin, HWND window)
      : Skin(skin), Window(window), Serial(SkinSerialOf(skin, window)) {}
  // Guards the window and one of its controls.
  CallOutGuard(const WindowState& skin, HWND window, const ControlRef& control)
      : Skin(skin), Window(window), Serial(SkinSerialOf(skin, window)), Control(control) {}

  // The window is still skinned by the same object, with the same skin.
  bool WindowThere() const { return Serial != 0 && SkinSerialOf(Skin, Window) == Serial; }
  // The window is, and so is the guarded control (when one is guarded).
  bool Holds() const { return WindowThere() && (!Control || Resolve(Control)); }
  // The guarded control as it is now; empty when the window or the control is gone.
  ResolvedControl Current() const { return WindowThere() ? Resolve(Control) : ResolvedControl{}; }
  const ControlRef& Ref() const { return Control; }

 private:
  const WindowState& Skin;
  HWND Window;
  SerialNumber Serial;
  ControlRef Control;
};
