// The paint protocol every drawn control follows: prepare its rectangle of the frame
// surface, draw its look, then finish and show it at once or as a fade driven by the
// control's timer.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/control_ref.h"
#include "ui/model/geometry.h"

// Fade step per tick of a control's timer.
inline constexpr int kControlFadeStep = 51;

// Restores the background under `rect`, clips drawing to it and repaints the controls
// below control `controlIndex`; with `present` 0 (composite mode) it does nothing. A fade
// still running (`fadeLevel` non-zero) is first completed on screen.
void BeginControlPaint(int windowIndex, int controlIndex, const RectF& rect, int fadeLevel, int present);
// Repaints the controls above, draws the focus frame and the frame edges, and shows the
// result: at once, or as a fade from `startLevel` when the window animates its controls.
void EndControlPaint(int windowIndex, int controlIndex, const RectF& rect, int startLevel, int present,
                     int showAtOnce = 0, int skipShowing = 0);
// How a control's paint ends: EndControlPaint's arguments besides the rectangle.
struct PaintEnding {
  int StartLevel = 0;
  int ShowAtOnce = 0;
  int SkipShowing = 0;
};

// When a control gives its paint up after the controls below it were painted (their
// handlers may have changed the window meanwhile). A control that only has another place
// in the table now is still painted.
enum class GiveUpWhen {
  ControlGone,  // the control's registration (or the window's skin) is gone: its clip is released
  WindowGone,   // only the window's skin is gone
};

// The whole paint of a control's look: BeginControlPaint, `draw` into the window's frame
// surface, EndControlPaint. Returns false when the control was not there, or the paint was
// given up before `draw` ran.
bool PaintControlFace(const ControlRef& control, const RectF& rect, int fadeLevel, int present, GiveUpWhen giveUp,
                      const PaintEnding& ending, const std::function<void(WindowRecord&)>& draw);
// The same for a control its caller has just resolved (`before`), with no call out since.
bool PaintControlFace(const ControlRef& control, const ResolvedControl& before, const RectF& rect, int fadeLevel,
                      int present, GiveUpWhen giveUp, const PaintEnding& ending,
                      const std::function<void(WindowRecord&)>& draw);

// Blends `rect` of the frame surface onto the screen with a constant opacity.
void PresentControlArea(int windowIndex, const RectF& rect, int opacity);
void PresentControlArea(WindowRecord& window, const RectF& rect, int opacity);
// Draws `image` (or its part `source`) scaled into `destination`.
bool DrawImageScaled(GpGraphics* graphics, GpImage* image, const RectF& destination,
                     std::optional<RectF> source = std::nullopt);
// One tick of a control's fade: raises `fadeLevel` by a step and shows the control's
// rectangle at that opacity, or ends the fade (stops the timer, level 0) once it is full.
void StepControlFade(int windowIndex, int controlIndex, WPARAM timerId, const RectF& rect, int& fadeLevel);
// Ends the control's fade before its ticks stop reaching it (hidden, frozen): the timer
// stops and the level goes to 0. With `showFinal` a fade that was running is completed on
// screen with the frame as it is.
void EndControlFade(const ControlRef& control, bool showFinal, int& fadeLevel);
void EndControlFade(int windowIndex, int controlIndex, bool showFinal, int& fadeLevel);
