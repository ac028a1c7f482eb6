#include "ui/controls/skin_caption_button.h"

#include <oleacc.h>

#include "ui/controls/caption_glyph.h"
#include "ui/controls/control_paint.h"
#include "ui/engine/caption_sprites.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/engine_globals.h"
#include "ui/model/window_model.h"

namespace {

// Fade start levels of the looks.
constexpr int kHoverFadeStart = 102;
constexpr int kPressedFadeStart = 153;

// Where a button's three frames start in the sprite. The close frames are 39 pixels wide
// at a pitch of 40, all others 28 wide at a pitch of 29.
struct SpriteStrip {
  int Type;
  int Left;
};
constexpr SpriteStrip kStrips[] = {
    {CaptionClose, 0},   {CaptionMaximise, 120}, {CaptionMinimise, 294}, {CaptionMenu, 381},
    {CaptionSkin, 468},  {CaptionChat, 555},     {CaptionSettings, 642},
};
constexpr int kRestoreLeft = 207;
constexpr float kFrameTop = 2.0f;
constexpr float kFrameHeight = 19.0f;

}  // namespace

std::optional<RectF> CaptionSpriteFrame(int type, CaptionLook look, bool zoomed, int percent) {
  if (percent != 100) {
    // A sheet drawn for a scale: one row of frames the size of the buttons at that scale,
    // each followed by a 1-px gap; the close button's three frames come first, then those of
    // the others in the order of the 100 % sheet.
    const int dpi = CaptionSpriteDpi(percent);
    const int closeWidth = ScaleToDpi(39, dpi);
    const int otherWidth = ScaleToDpi(28, dpi);
    const int height = ScaleToDpi(19, dpi);
    const int frame = static_cast<int>(look);
    if (type == CaptionClose) {
      return MakeRectF(static_cast<float>((closeWidth + 1) * frame), 0, static_cast<float>(closeWidth),
                       static_cast<float>(height));
    }
    for (const SpriteStrip& strip : kStrips) {
      if (strip.Type != type) continue;
      const int left = (type == CaptionMaximise && zoomed) ? kRestoreLeft : strip.Left;
      const int index = (left - kStrips[1].Left) / 29 + frame;  // the frame's place among the 28-wide ones
      return MakeRectF(static_cast<float>(3 * (closeWidth + 1) + (otherWidth + 1) * index), 0,
                       static_cast<float>(otherWidth), static_cast<float>(height));
    }
    return std::nullopt;
  }
  for (const SpriteStrip& strip : kStrips) {
    if (strip.Type != type) continue;
    const bool close = type == CaptionClose;
    const int pitch = close ? 40 : 29;
    const int left = (type == CaptionMaximise && zoomed) ? kRestoreLeft : strip.Left;
    return MakeRectF(static_cast<float>(left + pitch * static_cast<int>(look)), kFrameTop, close ? 39.0f : 28.0f,
                     kFrameHeight);
  }
  return std::nullopt;
}

int SkinCaptionButton::Create(HWND host, int x, int y, int width, int height, int type, int visible) {
  ButtonType = type;
  // A button object may be reused on a new window: nothing of its old looks carries over.
  LastMessage = 0;
  FadeLevel = 0;
  Register(host, MakeRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                           static_cast<float>(height)),
           ControlKind::CaptionButton, visible, 1);
  if (visible != 0 && ControlId != 0) Redraw();
  return ControlId;
}

void SkinCaptionButton::PaintLook(CaptionLook look, int fadeLevel, const ControlRef& self, int present) {
  const ResolvedControl target = Resolve(self);
  if (!target) return;
  // The control's own copy of its rectangle: moves keep it equal to the record's.
  const RectF bounds = Bounds;
  PaintControlFace(self, target, bounds, FadeLevel, present, GiveUpWhen::ControlGone, {}, [&](WindowRecord& window) {
    // The maximise button shows the restore glyph while the window is maximised, judged
    // anew at every drawing.
    const bool zoomed = IsZoomed(window.Hwnd) != FALSE;
    if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
      const WindowState* skin = window.Owner;
      const bool focused = skin && skin->FocusControl.Id() == self.ControlId;
      DrawCaptionGlyph(window.FrameSurface.Graphics, bounds, ButtonType, look, zoomed, Disabled() != 0, focused,
                       preferences.Colours);
      FadeLevel = fadeLevel;
      return;
    }
    // The sheet drawn for the window's scale: at 100, 125, 150 and 200 % a frame is the
    // button's size and is copied as it is.
    const int percent = CaptionSpritePercent(window.Dpi);
    const std::optional<RectF> frame = CaptionSpriteFrame(ButtonType, look, zoomed, percent);
    const GdipImage* sheet = CaptionSpriteFor(window.Dpi);
    GpImage* sprite = sheet ? sheet->GetHandle() : nullptr;
    if (frame && sprite) DrawImageScaled(window.FrameSurface.Graphics, sprite, bounds, *frame);
    FadeLevel = fadeLevel;
  });
}

std::string SkinCaptionButton::AccessibleName() const {
  switch (ButtonType) {
    case CaptionClose:
      return "关闭";
    case CaptionMaximise: {
      const WindowRecord* record = FindRecord(WindowIndex);
      return record && IsZoomed(record->Hwnd) ? "还原" : "最大化";
    }
    case CaptionMinimise:
      return "最小化";
    case CaptionSkin:
      return "换肤";
    default:
      return HostedControl::TipText;
  }
}

long SkinCaptionButton::AccessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

void SkinCaptionButton::EndFade() {
  EndControlFade(Self(), true, FadeLevel);
}

void SkinCaptionButton::RunCommand(HWND window) const {
  switch (ButtonType) {
    case CaptionClose:
      PostMessageA(window, WM_CLOSE, 0, 0);
      break;
    case CaptionMaximise:
      PostMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case CaptionMinimise:
      if (!IsIconic(window)) PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    default:
      // The free buttons are the application's: it hears of them through the window's
      // click event.
      break;
  }
}

LRESULT SkinCaptionButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM, int windowIndex,
                                         int controlIndex, int present) {
  const ControlRef self = ControlAt(windowIndex, controlIndex);
  if (!self) return 0;
  switch (message) {
    case WM_TIMER:
      StepControlFade(windowIndex, controlIndex, wParam, ControlRecordOf(windowIndex, controlIndex).Bounds,
                      FadeLevel);
      break;
    case MsgClick:
      if (Disabled() == 0) RunCommand(window);
      break;
    case MsgHidden:
      // A hidden button gets no ticks: its fade ends here (the window redraws the area).
      EndControlFade(windowIndex, controlIndex, false, FadeLevel);
      break;
    case WM_PAINT:
      // Every paint shows the normal look, a disabled button's too.
      PaintLook(CaptionLook::Normal, kHoverFadeStart, self, present);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (Disabled() != 0) return 0;
      // While the button holds the press, moves and the release draw nothing.
      const WindowState* skin = SkinOf(windowIndex);
      const bool pressed = skin && skin->PressedControl.Serial() == self.Serial;
      if (!pressed && static_cast<int>(message) != LastMessage) PaintLook(CaptionLook::Hover, kHoverFadeStart, self, present);
      break;
    }
    case WM_LBUTTONDOWN:
      if (Disabled() != 0) return 0;
      if (static_cast<int>(message) != LastMessage) {
        PaintLook(CaptionLook::Pressed, kPressedFadeStart, self, present);
      }
      break;
    default:
      break;
  }
  LastMessage = static_cast<int>(message);
  return 0;
}
