#include "ui/controls/skin_button.h"

#include <oleacc.h>

#include <utility>

#include "ui/controls/button_face.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/kept_looks.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/model/accessible_changes.h"
#include "ui/model/window_model.h"
#include "ui/model/window_state.h"
#include "ui/render/colour.h"

namespace {

constexpr float kOwnFontSize = 12.0f;

}  // namespace

bool RegisterAccelerator(HWND window, int controlId, std::string_view text) {
  if (controlId == 0 || window == nullptr) return false;
  const std::size_t amp = text.find('&');
  if (amp == std::string_view::npos) return false;
  const unsigned char key = amp + 1 < text.size() ? static_cast<unsigned char>(text[amp + 1]) : 0;
  return SendMessageA(window, SKM_SETACCELERATOR, static_cast<WPARAM>(controlId), static_cast<LPARAM>(key)) == 1;
}

std::string SkinButton::AccessibleName() const {
  // "&&" stands for one "&"; a single "&" only marks the access key. ("&" is never a GBK
  // trail byte, so the bytes can be walked one by one.)
  std::string name;
  for (std::size_t i = 0; i < CaptionText.size(); ++i) {
    if (CaptionText[i] == '&') {
      if (i + 1 < CaptionText.size() && CaptionText[i + 1] == '&') name += '&', ++i;
      continue;
    }
    name += CaptionText[i];
  }
  return name;
}

long SkinButton::AccessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

std::string SkinButton::AccessibleShortcut() const {
  // The key is the byte after the first "&", as the window's accelerator takes it.
  const std::size_t amp = CaptionText.find('&');
  if (amp == std::string::npos || amp + 1 >= CaptionText.size()) return {};
  const unsigned char key = static_cast<unsigned char>(CaptionText[amp + 1]);
  if (key < 0x21 || key > 0x7E) return {};
  return std::string("Alt+") + static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key);
}

GpFont* SkinButton::GetFont() const {
  const int dpi = DpiOf(WindowIndex);
  return OwnFont ? OwnFont.At(dpi) : DefaultFontAt(dpi);
}

int SkinButton::Create(HWND host, std::string_view caption, int x, int y, int width, int height,
                       const ButtonOptions& options) {
  const int visible = options.Visible.value_or(1);
  TextColour = options.TextColour.value_or(ColourToArgb(0x000000, 210));

  // A button created again (the message box re-creates its buttons) replaces its old font.
  OwnFont.Reset();
  if (options.FontName || options.FontSize || options.FontStyle) {
    const std::string face = options.FontName ? *options.FontName : GetFontFamilyName(DefaultFont);
    OwnFont.Reset(
        CreateFontWithFallback(face, options.FontSize.value_or(kOwnFontSize), options.FontStyle.value_or(0)));
  }
  TextEffect = options.TextEffect.value_or(0);
  CaptionText.assign(caption);

  Register(
      host,
      MakeRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)),
      ControlKind::Button, visible, 1);
  const WindowRecord* window = FindRecord(WindowIndex);
  if (window) RegisterAccelerator(window->Hwnd, ControlId, CaptionText);

  // Without a rounded argument the button follows its window: square corners give square
  // buttons. A button no window took has no corners to follow.
  window = FindRecord(WindowIndex);
  const int frameStyle = window && window->Owner ? window->Owner->FrameStyle : 0;
  Rounded = options.Rounded.value_or(frameStyle) != 0 ? 1 : 0;

  if (visible) Redraw();
  return ControlId;
}

std::string SkinButton::Caption(std::optional<std::string> text) {
  if (text) {
    CaptionText = std::move(*text);
    if (const WindowRecord* window = FindRecord(WindowIndex)) RegisterAccelerator(window->Hwnd, ControlId, CaptionText);
    Redraw();
    AccessibleStateChanged(WindowIndex);
  }
  return CaptionText;
}

LRESULT SkinButton::HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                                  int present) {
  switch (message) {
    case WM_DESTROY:
      OwnFont.Reset();  // back to the default font
      break;
    case WM_TIMER:
      if (IsValidIndex(windowIndex, controlIndex, true)) {
        StepControlFade(windowIndex, controlIndex, wParam, ControlRecordOf(windowIndex, controlIndex).Bounds,
                        FadeLevel);
      }
      break;
    case MsgHidden:
      // A hidden button gets no ticks: its fade ends here (the window redraws the area).
      EndControlFade(windowIndex, controlIndex, false, FadeLevel);
      break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Paint(message, ControlAt(windowIndex, controlIndex), present);
      break;
    default:
      break;
  }
  return 0;
}

void SkinButton::DrawLook(WindowRecord& window, const ControlRef& self, const RectF& rect, int state, bool focused) {
  // Everything the face is drawn from, besides its place and what lies under it.
  std::string look;
  const auto append = [&look](const auto& value) {
    look.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  GpFont* const font = GetFont();
  append(state);
  append(focused);
  append(TextColour);
  append(font);
  append(TextEffect);
  append(Rounded);
  look += CaptionText;
  const ResolvedControl control = Resolve(self);
  if (control && ShowKeptLook(window, *control.Control, look)) return;
  DrawButtonFace(window.FrameSurface.Graphics, rect, CaptionText, TextColour, font, TextEffect, Rounded, state, focused);
  if (control) KeepLook(window, *control.Control, look);
}

void SkinButton::EndFade() { EndControlFade(Self(), true, FadeLevel); }

void SkinButton::Paint(UINT message, const ControlRef& self, int present) {
  const ResolvedControl target = Resolve(self);
  if (!target) return;
  const WindowState* skin = target.Window->Owner;
  if (message != WM_PAINT) {
    // A look already shown is not drawn again, and a disabled button does not answer the
    // mouse; a pressed button keeps its look while the mouse moves.
    if ((Disabled() != 0 && present == PresentNow) || static_cast<int>(message) == LastMessage) return;
    if (message == WM_MOUSEMOVE && skin && skin->PressedControl.Serial() == self.Serial) return;
  }

  int state = ButtonNormal;
  int level = kButtonFadeStart;
  if (Disabled() != 0) {
    state = ButtonDisabled;
  } else if (message == WM_PAINT) {
    state = skin && skin->FocusControl.Serial() == self.Serial ? ButtonFocused : ButtonNormal;
  } else if (message == WM_MOUSEMOVE) {
    state = ButtonHover;
    level = kButtonHoverFadeStart;
  } else {
    state = ButtonPressed;
  }
  // The focus control's every look carries the focus rectangle where the face draws one.
  const bool focused = skin && skin->FocusControl.Id() == self.ControlId;
  // Only a fade that is still running needs completing before the new look is drawn.
  const int running = FadeLevel;
  FadeLevel = level;

  // The control's own copy of its rectangle: moves keep it equal to the record's.
  const RectF rect = Bounds;
  const bool drawn = PaintControlFace(self, target, rect, running, present, GiveUpWhen::ControlGone, {.StartLevel = FadeLevel},
                                      [&](WindowRecord& window) { DrawLook(window, self, rect, state, focused); });
  if (drawn) LastMessage = static_cast<int>(message);
}
