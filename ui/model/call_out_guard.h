// Application routines, control handlers and messages sent to windows may destroy a skinned
// window, undo its skin or remove controls. Code that goes on after such a call out takes a
// guard before it and asks the guard afterwards whether what it works on is still there.
#pragma once

#include <windows.h>

#include "ui/model/control_ref.h"
#include "ui/model/window_state.h"

// True while `skin` skins `window`: its record is in the table, names the window and
// belongs to `skin`.
bool IsSkinnedBy(const WindowState& skin, HWND window);

class CallOutGuard {
 public:
  // Guards the window only.
  CallOutGuard(const WindowState& skin, HWND window) : Skin(skin), Window(window) {}
  // Guards the window and one of its controls.
  CallOutGuard(const WindowState& skin, HWND window, int controlId)
      : Skin(skin), Window(window), Control{window, controlId} {}

  // The window is still skinned by the same object.
  bool WindowThere() const { return IsSkinnedBy(Skin, Window); }
  // The window is, and so is the guarded control (when one is guarded).
  bool Holds() const { return WindowThere() && (!Control || Resolve(Control)); }
  // The guarded control as it is now; empty when the window or the control is gone.
  ResolvedControl Current() const { return WindowThere() ? Resolve(Control) : ResolvedControl{}; }
  const ControlRef& Ref() const { return Control; }

 private:
  const WindowState& Skin;
  HWND Window;
  ControlRef Control;
};
