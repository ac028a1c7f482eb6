#include "ui/controls/control_paint.h"

#include <algorithm>

#include "ui/engine/display_preferences.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/model/control_ref.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"

namespace {

// Sends the composite-mode paint to every visible control below the painted one (`below`)
// or above it that overlaps `rect`. A control's handler may unregister controls or let the
// whole window go: the painted control is resolved again after every paint. Returns it as
// it is at the end; empty when it or its window has gone.
ResolvedControl PaintOverlapping(const ControlRef& painted, ResolvedControl now, const RectF& rect, bool below) {
  for (int i = below ? 1 : now.ControlIndex + 1;; ++i) {
    const int end = below ? now.ControlIndex - 1 : static_cast<int>(now.Window->ControlTable.size());
    if (i > end) return now;
    const ControlRecord& other = *now.Window->ControlTable[i - 1];
    if ((other.Visible & kVisibleBit) && RectsOverlap(other.Bounds, rect)) {
      PaintControl(RefTo(other), PaintNormal, PresentInFrame);
      now = Resolve(painted);
      if (!now) return now;
    }
  }
}

// Runs `draw` and puts the frame surface's clip back as it was: a control painted as part of
// another one's paint must leave the clip of that paint in place for the controls after it.
template <typename Draw>
void KeepingClip(WindowRecord& window, Draw draw) {
  GpGraphics* graphics = window.FrameSurface.Graphics;
  RegionOwner clip;
  GpRegion* created = nullptr;
  if (graphics && GdipCreateRegion(&created) == Ok) {
    clip.Reset(created);
    if (GdipGetClip(graphics, clip) != Ok) clip.Reset();
  }
  draw();
  if (clip) GdipSetClipRegion(graphics, clip, CombineModeReplace);
}

void BeginPaint(const ControlRef& control, const ResolvedControl& target, const RectF& rect, int fadeLevel,
                int present) {
  WindowRecord& window = *target.Window;
  if (window.Owner->Busy != 0) return;
  if (present != PresentNow) return;
  // A fade still running is finished on screen with the frame as it is now.
  if (fadeLevel != 0) PresentControlArea(window, rect, 255);
  RestoreFrameRect(window, rect);
  draw::SetClipRect(window.FrameSurface.Graphics, rect, CombineModeReplace);
  PaintOverlapping(control, target, rect, true);
}

// Resets the frame surface's clip that a control paint set, unless the window is busy: a
// busy window's Begin set no clip, and the one it has belongs to its own redraw.
void ReleaseClip(WindowRecord& window) {
  if (window.Owner->Busy == 0) draw::ResetClip(window.FrameSurface.Graphics);
}

// `skin` and `target` are the control's window record and the control as the caller
// resolved them: null and empty when they are gone.
void EndPaint(const ControlRef& control, WindowRecord* skin, const ResolvedControl& target, const RectF& rect,
              int present, const PaintEnding& ending) {
  if (!skin) return;
  if (present == PresentInFrame) {
    KeepingClip(*skin, [&] { DrawFrameEdges(*skin, rect, 0); });
    return;
  }
  if (!target) {
    // The control is gone: nothing to finish, but the clip of its Begin must not stay.
    ReleaseClip(*skin);
    return;
  }
  const WindowState& state = *target.Window->Owner;
  const DisplayPreferences& preferences = CurrentDisplayPreferences();
  if (state.FocusControl.Serial() == control.Serial) {
    if (preferences.HighContrast) {
      // Always shown, however the focus came. Buttons draw theirs in the colour of their
      // look; any other control gets one in the window's text colour.
      const int kind = target.Control->Kind;
      if (kind != ControlKind::Button && kind != ControlKind::CaptionButton) {
        RectF focus = target.Control->Bounds;
        AdjustRect(1, 1, -2, -2, focus);
        draw::DrawOutline(target.Window->FrameSurface.Graphics, focus,
                          SystemColourArgb(preferences.Colours.WindowText));
      }
    } else if (state.ShowFocusFrame == 1) {
      draw::DrawOutline(target.Window->FrameSurface.Graphics, target.Control->Bounds, draw::OutlineDashed);
    }
  }
  const ResolvedControl painted = PaintOverlapping(control, target, rect, false);
  if (!painted) {
    // The control went while the ones above it were drawn: leave the surface unclipped.
    if (painted.Window) draw::ResetClip(painted.Window->FrameSurface.Graphics);
    return;
  }
  WindowRecord& window = *painted.Window;
  draw::ResetClip(window.FrameSurface.Graphics);
  RedrawFrameEdges(window, rect);
  if (ending.SkipShowing != 0) return;
  // With animations off every new look shows at once, as at its fade's end.
  if ((ending.ShowAtOnce & 1) == 0 && window.AnimateControls != 0 && ending.StartLevel != 1 &&
      CurrentDisplayPreferences().Animations) {
    // The ticks show the new look; nothing is shown now.
    StartControlTimer(painted);
    return;
  }
  PresentControlArea(window, rect, 255);
}

}  // namespace

void BeginControlPaint(int windowIndex, int controlIndex, const RectF& rect, int fadeLevel, int present) {
  const ControlRef control = ControlAt(windowIndex, controlIndex);
  if (const ResolvedControl target = Resolve(control)) BeginPaint(control, target, rect, fadeLevel, present);
}

void EndControlPaint(int windowIndex, int controlIndex, const RectF& rect, int startLevel, int present,
                     int showAtOnce, int skipShowing) {
  ControlRef control = ControlAt(windowIndex, controlIndex);
  // An index no control has: the window is still named, so that the clip is given up.
  if (!control) {
    if (const WindowRecord* window = FindRecord(windowIndex)) control.Window = window->Hwnd;
  }
  const ResolvedControl target = Resolve(control);
  EndPaint(control, target.Window, target, rect, present, {startLevel, showAtOnce, skipShowing});
}

bool PaintControlFace(const ControlRef& control, const RectF& rect, int fadeLevel, int present, GiveUpWhen giveUp,
                      const PaintEnding& ending, const std::function<void(WindowRecord&)>& draw) {
  return PaintControlFace(control, Resolve(control), rect, fadeLevel, present, giveUp, ending, draw);
}

bool PaintControlFace(const ControlRef& control, const ResolvedControl& before, const RectF& rect, int fadeLevel,
                      int present, GiveUpWhen giveUp, const PaintEnding& ending,
                      const std::function<void(WindowRecord&)>& draw) {
  if (!before) return false;
  const SerialNumber skin = before.Window->Serial;
  BeginPaint(control, before, rect, fadeLevel, present);
  // Begin painted the controls below: their handlers may have changed the window, moved
  // the control in the table, or ended the skin (and the window may be skinned again). The
  // paint goes on with the records as they are now.
  const ResolvedControl now = Resolve(control);
  const bool sameSkin = now.Window && now.Window->Serial == skin;
  if (!sameSkin || (giveUp == GiveUpWhen::ControlGone && !now)) {
    // The clip Begin set must not cut what is drawn next.
    if (present == PresentNow && sameSkin) ReleaseClip(*now.Window);
    return false;
  }
  draw(*now.Window);
  EndPaint(control, now.Window, now, rect, present, ending);
  return true;
}

void PresentControlArea(int windowIndex, const RectF& rect, int opacity) {
  if (WindowRecord* window = FindRecord(windowIndex)) PresentControlArea(*window, rect, opacity);
}

void PresentControlArea(WindowRecord& target, const RectF& rect, int opacity) {
  WindowRecord* window = &target;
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

void EndControlFade(const ControlRef& control, bool showFinal, int& fadeLevel) {
  fadeLevel = 0;
  const ResolvedControl target = Resolve(control);
  if (!target) return;
  WindowRecord& window = *target.Window;
  if (!StopTimersOfControl(window, control.Serial)) return;
  if (showFinal && window.Owner->Busy == 0) PresentControlArea(window, target.Control->Bounds, 255);
}

void EndControlFade(int windowIndex, int controlIndex, bool showFinal, int& fadeLevel) {
  EndControlFade(ControlAt(windowIndex, controlIndex), showFinal, fadeLevel);
}
