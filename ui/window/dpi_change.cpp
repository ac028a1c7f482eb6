// A skinned window moved to a monitor of another DPI (WM_DPICHANGED).
#include <algorithm>
#include <vector>

#include "ui/controls/skin_control.h"
#include "ui/engine/scope_exit.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/control_ref.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

void SkinWindow::HandleDpiChanged(HWND window, int dpi, const RECT* suggested) {
  WindowRecord* record = FindRecord(WindowIndex);
  // The same DPI again changes nothing, and a zero DPI is no DPI.
  if (!record || record->Hwnd != window || dpi <= 0 || dpi == record->Dpi) return;
  record->Dpi = dpi;
  // From the design rectangles, never from the pixels they had: 96 -> 144 -> 96 gives back
  // every rectangle.
  ScaleControlBounds(*record);

  const CallOutGuard guard(*this, window);
  // The controls' tips follow their new rectangles (the tooltip is another window).
  std::vector<ControlRef> controls;
  for (const auto& control : record->ControlTable) controls.push_back(RefTo(*control));
  for (const ControlRef& control : controls) {
    const ResolvedControl found = Resolve(control);
    if (!found) continue;
    if (auto* skinControl = dynamic_cast<SkinControl*>(found.Control->Control)) {
      skinControl->Move(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0);
    }
    if (!guard.WindowThere()) return;
  }

  // The suggested rectangle places the window on the monitor of the new DPI; a rectangle is
  // never made smaller than the window may be.
  const unsigned generation = RepaintGeneration;
  if (suggested) {
    const POINT least = MinimumTrackSize();
    const int width = std::max<int>(suggested->right - suggested->left, least.x);
    const int height = std::max<int>(suggested->bottom - suggested->top, least.y);
    ChangingDpi = true;
    const ScopeExit changed{[this] { ChangingDpi = false; }};
    SetWindowPos(window, nullptr, suggested->left, suggested->top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!guard.WindowThere()) return;
  }
  // A change of size repainted the window (WM_SIZE); at the same size it is repainted here.
  if (RepaintGeneration == generation) Repaint(std::nullopt, static_cast<int>(ThemeColour), false);
}
