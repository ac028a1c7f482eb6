#include "ui/controls/skin_label.h"

#include <oleacc.h>

#include <utility>

#include "ui/controls/control_paint.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/model/accessible_changes.h"
#include "ui/model/window_model.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/text_contrast.h"

namespace {

constexpr float kOwnFontSize = 12.0f;

// A gradient colour of -1 is fully transparent black.
ARGB GradientColour(ARGB value) { return value == LabelTransparentColour ? ColourToArgb(0x000000, 0) : value; }

}  // namespace

GpFont* SkinLabel::GetFont() const { return ownFont_ ? ownFont_.Get() : DefaultFont; }

int SkinLabel::Create(HWND host, const std::string& text, int x, int y, int width, int height,
                      const LabelOptions& options) {
  const int visible = options.Visible.value_or(1);

  // A label created again (the message box re-creates its labels) replaces its old font.
  ownFont_.Reset();
  if (options.FontName || options.FontSize || options.FontStyle) {
    const std::string face = options.FontName ? *options.FontName : GetFontFamilyName(DefaultFont);
    ownFont_.Reset(
        CreateFontWithFallback(face, options.FontSize.value_or(kOwnFontSize), options.FontStyle.value_or(0)));
  }

  textColour_ = options.TextColour.value_or(ColourToArgb(0x000000, 230));
  alignment_ = options.Alignment.value_or(AlignNearCentred);
  formatFlags_ = options.FormatFlags.value_or(StringFormatFlagsNoWrap);
  gradientMode_ = options.GradientMode.value_or(LabelNoGradient);
  gradientStart_ = options.GradientStart.value_or(LabelTransparentColour);
  gradientEnd_ = options.GradientEnd.value_or(LabelTransparentColour);
  trimming_ = options.Trimming.value_or(0);
  hotkeyPrefix_ = options.HotkeyPrefix.value_or(0);
  textEffect_ = options.TextEffect.value_or(TextEffectNone);
  border_ = options.Border.value_or(0);
  text_ = text;

  Register(host,
           MakeRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height)),
           ControlKind::Label, visible, 0);
  if (visible) Redraw();
  return ControlId;
}

long SkinLabel::AccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

std::string SkinLabel::Text(std::optional<std::string> text) {
  if (text) {
    text_ = std::move(*text);
    Redraw();
    AccessibleStateChanged(WindowIndex);
  }
  return text_;
}

void SkinLabel::SetTextColour(ARGB colour) {
  textColour_ = colour;
  Redraw();
}

ARGB SkinLabel::GradientStart(std::optional<ARGB> value) {
  if (value) {
    gradientStart_ = *value;
    Redraw();
  }
  return gradientStart_;
}

ARGB SkinLabel::GradientEnd(std::optional<ARGB> value) {
  if (value) {
    gradientEnd_ = *value;
    Redraw();
  }
  return gradientEnd_;
}

int SkinLabel::GradientMode(std::optional<int> value) {
  if (value) {
    gradientMode_ = *value;
    Redraw();
  }
  return gradientMode_;
}

int SkinLabel::AutoContrast(std::optional<int> value) {
  if (value) autoContrast_ = *value;
  return autoContrast_;
}

LRESULT SkinLabel::HandleMessage(HWND, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex,
                                 int present) {
  if (message == WM_DESTROY) {
    ownFont_.Reset();  // back to the default font
  } else if (message == WM_PAINT) {
    Paint(ControlAt(windowIndex, controlIndex), present);
  }
  return 0;
}

void SkinLabel::Paint(const ControlRef& self, int present) {
  // A label is drawn even when the controls below moved it in the table; only a window that
  // went away ends its paint.
  const PaintEnding ending{.ShowAtOnce = present != PresentInFrame ? 1 : 0};
  PaintControlFace(self, Bounds, 0, present, GiveUpWhen::WindowGone, ending, [&](WindowRecord& window) {
    GpGraphics* graphics = window.FrameSurface.Graphics;
    RectF rect = Bounds;
    if (border_ != 0) draw::DrawOutline(graphics, rect, border_);
    // Drawn after the outline: where it is opaque it covers its top and left lines.
    if (gradientMode_ != LabelNoGradient) {
      draw::FillGradientRect(graphics, rect, GradientColour(gradientStart_), GradientColour(gradientEnd_),
                             gradientMode_);
    }
    if (text_.empty()) return;
    AdjustRect(2, 2, -4, -4, rect);
    if (autoContrast_ != 0) {
      const ARGB alpha = textColour_ & 0xFF000000u;
      textColour_ = alpha | (IsAreaDark(window, rect) ? 0x00FFFFFFu : 0x00000000u);
    }
    DrawTextInRect(rect, graphics, text_, GetFont(), textColour_, alignment_, trimming_, hotkeyPrefix_, formatFlags_,
                   textEffect_);
  });
}
