// A skinned window moved to a monitor of another DPI (WM_DPICHANGED).
#include <algorithm>
#include <vector>

#include "ui/controls/skin_control.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/scope_exit.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/control_ref.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// The least a size of `size` pixels at `from` DPI can be at `to` DPI. The pixels are a
// design size scaled and rounded, up to half a pixel off: the least is taken from half a pixel
// less, rounded down, so that a rectangle the system scaled its own way is never found short.
int LeastSizeAtDpi(int size, int from, int to) {
  const long long halves = std::max(2LL * size - 1, 0LL);
  return static_cast<int>(halves * to / (2LL * from));
}

// True when the rectangle the system suggests can take the window: at least `least` in
// both directions, and on a monitor.
bool SuggestionFits(const RECT& suggested, POINT least) {
  const long long width = static_cast<long long>(suggested.right) - suggested.left;
  const long long height = static_cast<long long>(suggested.bottom) - suggested.top;
  return width >= least.x && height >= least.y && MonitorFromRect(&suggested, MONITOR_DEFAULTTONULL) != nullptr;
}

}  // namespace

void SkinWindow::HandleDpiChanged(HWND window, int dpi, const RECT* suggested) {
  WindowRecord* record = FindRecord(WindowIndex);
  // The same DPI again changes nothing. Any process can send the message: a DPI the program
  // cannot draw at (zero, one, tens of thousands) is none.
  if (!record || record->Hwnd != window || !DrawableDpi(dpi) || dpi == record->Dpi) return;
  const int previousDpi = record->Dpi;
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

  // The window's size at the new DPI: its present size scaled, never below the least it may
  // have. The suggested rectangle places the window on the monitor of the new DPI where it
  // holds that size and lies on a monitor; any other (empty, turned over, too small, off
  // every screen) leaves the window where it is, at that size.
  const POINT least = MinimumTrackSize();
  const POINT scaled{std::max(MulDiv(WindowSize.Width, dpi, previousDpi), static_cast<int>(least.x)),
                     std::max(MulDiv(WindowSize.Height, dpi, previousDpi), static_cast<int>(least.y))};
  const POINT needed{std::max(LeastSizeAtDpi(WindowSize.Width, previousDpi, dpi), static_cast<int>(least.x)),
                     std::max(LeastSizeAtDpi(WindowSize.Height, previousDpi, dpi), static_cast<int>(least.y))};
  const unsigned generation = RepaintGeneration;
  {
    ChangingDpi = true;
    const ScopeExit changed{[this] { ChangingDpi = false; }};
    if (suggested && SuggestionFits(*suggested, needed)) {
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      SetWindowPos(window, nullptr, 0, 0, scaled.x, scaled.y, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    if (!guard.WindowThere()) return;
  }
  // A change of size repainted the window (WM_SIZE); at the same size it is repainted here.
  if (RepaintGeneration == generation) Repaint(std::nullopt, static_cast<int>(ThemeColour), false);
}
