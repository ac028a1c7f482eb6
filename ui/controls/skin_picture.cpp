#include "ui/controls/skin_picture.h"

#include <algorithm>

#include "ui/controls/control_paint.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/drawing_primitives.h"

namespace {

// What a frame without a delay of its own is shown for, in hundredths of a second.
constexpr std::int32_t kDefaultFrameDelay = 10;

RectF BoundsRect(int x, int y, int width, int height) {
  return MakeRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height));
}

// The timer period after frame `frame` was drawn: its delay in milliseconds. A delay of 0
// gives a period of 0, which the system raises to its shortest one.
UINT FrameInterval(const std::vector<std::int32_t>& delays, int frame) {
  const std::int32_t delay =
      (frame >= 0 && static_cast<std::size_t>(frame) < delays.size()) ? delays[frame] : kDefaultFrameDelay;
  if (delay <= 0) return 0;
  return static_cast<UINT>(std::min<std::int64_t>(std::int64_t{delay} * 10, USER_TIMER_MAXIMUM));
}

}  // namespace

void SkinPicture::ReadFrames() {
  FrameCount = Image.FrameCount();
  // The delays belong to the picture: one without them leaves none of an earlier picture.
  if (!Image.GetFrameDelays(FrameDelays)) FrameDelays.clear();
}

int SkinPicture::CreateFromBytes(HWND host, int x, int y, int width, int height, std::span<const std::uint8_t> bytes,
                                 int animate, int replaceZeroDelays, ARGB border, int visible) {
  Image.LoadFromMemory(bytes);
  AnimateFlag = animate;
  Border = border;
  FrameIndex = 0;
  Started = 0;
  Register(host, BoundsRect(x, y, width, height), ControlKind::Picture, visible, 1);
  ReadFrames();
  if (replaceZeroDelays != 0) std::replace(FrameDelays.begin(), FrameDelays.end(), 0, kDefaultFrameDelay);
  if (visible != 0) Redraw();
  return ControlId;
}

int SkinPicture::CreateFromIcon(HWND host, int x, int y, int width, int height, HICON icon, ARGB border,
                                int visible) {
  Image.LoadFromIcon(icon);
  AnimateFlag = 0;
  Border = border;
  FrameIndex = 0;
  Started = 0;
  Register(host, BoundsRect(x, y, width, height), ControlKind::Picture, visible, 1);
  FrameCount = Image.FrameCount();
  FrameDelays.clear();
  if (visible != 0) Redraw();
  return ControlId;
}

int SkinPicture::Animate(std::optional<int> value) {
  if (value) {
    FrameIndex = 0;
    AnimateFlag = *value;
    if (*value == 0) Started = 0;
    Redraw();
  }
  return AnimateFlag;
}

void SkinPicture::SetPicture(std::span<const std::uint8_t> bytes, int redraw) {
  Image.LoadFromMemory(bytes);
  ReadFrames();
  if (redraw != 0) Redraw();
}

void SkinPicture::DrawPictureInto(WindowRecord& window, const RectF& rect) {
  GpGraphics* graphics = window.FrameSurface.Graphics;
  // An empty picture draws nothing.
  if (GpImage* image = Image.GetHandle()) DrawImageScaled(graphics, image, rect);
  if (Border != 0) draw::DrawOutline(graphics, rect, Border);
}

void SkinPicture::DrawFrame(const ControlRef& self, const RectF& rect, int present) {
  if ((Visible() & 1) != 0) {
    if (FrameIndex >= FrameCount) FrameIndex = 0;
    Image.SelectFrame(FrameIndex);
    // An animation's frame is shown by its own present below; a still picture's at once.
    const bool animated = FrameCount != 0;
    const PaintEnding ending{.ShowAtOnce = animated ? 0 : 1, .SkipShowing = animated ? 1 : 0};
    // The controls below are painted in between: their hooks may have let the window go.
    if (!PaintControlFace(self, rect, 0, present, GiveUpWhen::WindowGone, ending,
                          [&](WindowRecord& window) { DrawPictureInto(window, rect); })) {
      return;
    }
    if (animated) {
      // The frame just drawn stays for its own delay.
      if (const ResolvedControl now = Resolve(self)) StartControlTimer(now, FrameInterval(FrameDelays, FrameIndex));
      if (present == PresentNow) {
        if (WindowRecord* window = ResolveWindow(self.Window).Window) PresentControlArea(*window, rect, 255);
      }
    }
  }
  ++FrameIndex;
}

void SkinPicture::DrawCurrentFrame(const ControlRef& self, const RectF& rect, int present) {
  PaintControlFace(self, rect, 0, present, GiveUpWhen::WindowGone, {.ShowAtOnce = 1},
                   [&](WindowRecord& window) { DrawPictureInto(window, rect); });
}

LRESULT SkinPicture::HandleMessage(HWND, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex,
                                   int present) {
  if (!IsValidIndex(windowIndex, controlIndex, true)) return 0;
  const RectF bounds = ControlRecordOf(windowIndex, controlIndex).Bounds;
  const ControlRef self = ControlAt(windowIndex, controlIndex);
  switch (message) {
    case WM_DESTROY:
      if (AnimateFlag != 0) {
        StopControlTimer(windowIndex, controlIndex);
        FrameIndex = 0;
        FrameCount = 0;
        AnimateFlag = 0;
        Started = 0;
      }
      Image.Dispose();
      break;
    case WM_TIMER:
      // Ticks that come after the animation was switched off end it.
      if (AnimateFlag != 0 && FrameCount > 0) DrawFrame(self, bounds, present);
      else StopControlTimer(windowIndex, controlIndex);
      break;
    case WM_PAINT:
      if (AnimateFlag == 0) {
        FrameIndex = 0;
        DrawFrame(self, bounds, present);
      } else if (Started == 0) {
        // The first paint starts the animation; later frames come from the timer.
        DrawFrame(self, bounds, present);
        Started = 1;
      } else {
        // Repaints while it plays show the frame on screen now, so that a window repaint
        // or a control painted over it leaves no hole until the next frame is due.
        DrawCurrentFrame(self, bounds, present);
      }
      break;
    default:
      // The picture does not change its look with the mouse.
      break;
  }
  return 0;
}
