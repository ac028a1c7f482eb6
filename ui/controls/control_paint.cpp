#include "ui/controls/control_paint.h"

#include <algorithm>

#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"

namespace {

// The control being painted, found again after every call out: a control's handler may
// unregister controls or let the whole window go.
struct PaintTarget {
  HWND Window;
  int ControlId;
};

// The window record of `target` if its window is still skinned, with `windowIndex` and
// `controlIndex` brought up to date; null when the window or the control is gone.
WindowRecord* Relocate(const PaintTarget& target, int& windowIndex, int& controlIndex) {
  windowIndex = WindowIndexOf(target.Window);
  controlIndex = FindControl(windowIndex, target.ControlId);
  if (controlIndex < 1) return nullptr;
  return &RecordOf(windowIndex);
}

// Sends the composite-mode paint to every visible control below the painted one (`below`)
// or above it that overlaps `rect`. Stops, returning false, when the painted control or
// its window goes away meanwhile.
bool PaintOverlapping(const PaintTarget& target, int& windowIndex, int& controlIndex, const RectF& rect, bool below) {
  for (int i = below ? 1 : controlIndex + 1;; ++i) {
    WindowRecord* window = Relocate(target, windowIndex, controlIndex);
    if (!window) return false;
    const int end = below ? controlIndex - 1 : static_cast<int>(window->ControlTable.size());
    if (i > end) return true;
    const ControlRecord& other = *window->ControlTable[i - 1];
    if ((other.Visible & 1) && RectsOverlap(other.Bounds, rect)) {
      SendToControl(windowIndex, i, window->Hwnd, WM_PAINT, 0, -1, 0, 0);
    }
  }
}

// Runs `draw` and puts the frame surface's clip back as it was: a control painted as part of
// another one's paint must leave the clip of that paint in place for the controls after it.
template <typename Draw>
void KeepingClip(WindowRecord& window, Draw draw) {
  GpGraphics* graphics = window.FrameSurface.Graphics;
  GpRegion* clip = nullptr;
  if (graphics && GdipCreateRegion(&clip) == Ok && GdipGetClip(graphics, clip) != Ok) {
    GdipDeleteRegion(clip);
    clip = nullptr;
  }
  draw();
  if (!clip) return;
  GdipSetClipRegion(graphics, clip, CombineModeReplace);
  GdipDeleteRegion(clip);
}

}  // namespace

void BeginControlPaint(int windowIndex, int controlIndex, const RectF& rect, int fadeLevel, int present) {
  if (!IsValidIndex(windowIndex, controlIndex, true)) return;
  WindowRecord& window = RecordOf(windowIndex);
  if (window.Owner->Busy != 0) return;
  if (present != 1) return;
  const PaintTarget target{window.Hwnd, window.ControlTable[controlIndex - 1]->ControlId};
  // A fade still running is finished on screen with the frame as it is now.
  if (fadeLevel != 0) PresentControlArea(windowIndex, rect, 255);
  const IntRect r = RectFToIntRect(rect);
  BitBlt(window.FrameSurface.Dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, window.BackgroundSurface.Dc,
         r.Left, r.Top, SRCCOPY);
  draw::SetClipRect(window.FrameSurface.Graphics, rect, CombineModeReplace);
  PaintOverlapping(target, windowIndex, controlIndex, rect, true);
}

void EndControlPaint(int windowIndex, int controlIndex, const RectF& rect, int startLevel, int present,
                     int showAtOnce, int skipShowing) {
  if (present == 0) {
    if (WindowRecord* window = FindRecord(windowIndex)) KeepingClip(*window, [&] { DrawFrameEdges(*window, rect, 0); });
    return;
  }
  if (!IsValidIndex(windowIndex, controlIndex, true)) {
    // The control is gone: nothing to finish, but the clip of its Begin must not stay.
    if (const WindowRecord* left = FindRecord(windowIndex)) ReleaseControlClip(left->Hwnd);
    return;
  }
  WindowRecord* window = &RecordOf(windowIndex);
  const PaintTarget target{window->Hwnd, window->ControlTable[controlIndex - 1]->ControlId};
  const WindowState& state = *window->Owner;
  if (state.FocusControl == controlIndex && state.ShowFocusFrame == 1) {
    draw::DrawOutline(window->FrameSurface.Graphics, window->ControlTable[controlIndex - 1]->Bounds,
                      draw::OutlineDashed);
  }
  const bool stillThere = PaintOverlapping(target, windowIndex, controlIndex, rect, false);
  if (!stillThere) {
    // The control went while the ones above it were drawn: leave the surface unclipped.
    if (WindowRecord* left = FindRecord(WindowIndexOf(target.Window))) draw::ResetClip(left->FrameSurface.Graphics);
    return;
  }
  window = &RecordOf(windowIndex);
  draw::ResetClip(window->FrameSurface.Graphics);
  DrawFrameEdges(*window, rect, present);
  if (skipShowing != 0) return;
  if (showAtOnce & 1) {
    PresentControlArea(windowIndex, rect, 255);
    return;
  }
  if (window->AnimateControls != 0 && startLevel != 1) {
    // The ticks show the new look; nothing is shown now.
    StartControlTimer(windowIndex, controlIndex);
    return;
  }
  PresentControlArea(windowIndex, rect, 255);
}

void ReleaseControlClip(HWND window) {
  WindowRecord* record = FindRecord(WindowIndexOf(window));
  // A busy window's Begin set no clip; the one it has belongs to its own redraw.
  if (!record || record->Owner->Busy != 0) return;
  draw::ResetClip(record->FrameSurface.Graphics);
}

void PresentControlArea(int windowIndex, const RectF& rect, int opacity) {
  WindowRecord* window = FindRecord(windowIndex);
  if (!window) return;
  const int alpha = std::clamp(opacity, 0, 255);
  const IntRect r = RectFToIntRect(rect);
  const int w = r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  if (window->LayerAlpha == -1) {
    BlendConstant(window->WindowDc, r.Left, r.Top, w, h, window->FrameSurface.Dc, r.Left, r.Top, w, h, alpha);
    return;
  }
  BlendConstant(window->PresentSurface.Dc, r.Left, r.Top, w, h, window->FrameSurface.Dc, r.Left, r.Top, w, h, alpha);
  const int width = window->WindowRect.right - window->WindowRect.left;
  const int height = window->WindowRect.bottom - window->WindowRect.top;
  // Only the control's rectangle changed since the present surface was last shown, unless
  // the screen showed another surface since.
  const RECT dirty{std::max<LONG>(r.Left, 0), std::max<LONG>(r.Top, 0), std::min<LONG>(r.Right, width),
                   std::min<LONG>(r.Bottom, height)};
  const bool onlyDirty = window->LastPresented == window->PresentSurface.Dc && dirty.left < dirty.right &&
                         dirty.top < dirty.bottom;
  PresentLayered(window->Hwnd, window->PresentSurface.Dc, width, height, onlyDirty ? &dirty : nullptr);
  window->LastPresented = window->PresentSurface.Dc;
}

bool DrawImageScaled(GpGraphics* graphics, GpImage* image, const RectF& destination, std::optional<RectF> source) {
  RectF s = source.value_or(RectF{0, 0, 0, 0});
  if (!source) {
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    s.Width = static_cast<float>(width);
    s.Height = static_cast<float>(height);
  }
  return GdipDrawImageRectRect(graphics, image, destination.X, destination.Y, destination.Width, destination.Height,
                               s.X, s.Y, s.Width, s.Height, UnitPixel, nullptr, nullptr, nullptr) == Ok;
}

void StepControlFade(int windowIndex, int controlIndex, WPARAM, const RectF& rect, int& fadeLevel) {
  if (fadeLevel >= 255) {
    StopControlTimer(windowIndex, controlIndex);
    fadeLevel = 0;
    return;
  }
  fadeLevel += kControlFadeStep;
  PresentControlArea(windowIndex, rect, fadeLevel);
}

void EndControlFade(int windowIndex, int controlIndex, bool showFinal, int& fadeLevel) {
  fadeLevel = 0;
  if (!IsValidIndex(windowIndex, controlIndex, true)) return;
  WindowRecord& window = RecordOf(windowIndex);
  const ControlRecord& control = *window.ControlTable[controlIndex - 1];
  if (!StopTimersOfControl(window, control.ControlId)) return;
  if (showFinal && window.Owner->Busy == 0) PresentControlArea(windowIndex, control.Bounds, 255);
}
