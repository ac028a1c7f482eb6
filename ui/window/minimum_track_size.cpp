// The smallest size the user can give a skinned window, at its DPI.
#include "ui/engine/dpi_scale.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// 28 per caption button, 11 more for a close button, and 40; 40 high (at 96 DPI).
constexpr int kMinTrackButtonStep = 28;
constexpr int kMinTrackCloseExtra = 11;
constexpr int kMinTrackSpare = 40;

}  // namespace

POINT SkinWindow::MinimumTrackSize() const {
  const int dpi = DpiOf(WindowIndex);
  const int width = kMinTrackButtonStep * static_cast<int>(CaptionButtons.size()) +
                    ((CaptionFlags & CaptionClose) ? kMinTrackCloseExtra : 0) + kMinTrackSpare;
  return {ScaleToDpi(width, dpi), ScaleToDpi(kMinTrackSpare, dpi)};
}
