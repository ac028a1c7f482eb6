/*
 * Draws a text label registered as a control on a skinned window. Create and the accessor methods
 * keep its look in member fields, and it paints through PaintControlFace when its window sends
 * WM_PAINT. Create resets the label's own font and may build a new one, sets every field from the
 * options or from its default, registers the rectangle and draws at once when visible. The setters
 * store a value and, except AutoContrast, redraw. Painting under high contrast uses system colours
 * only; otherwise it draws the outline, the gradient, then the inset text, whose colour may first
 * be chosen from the background's darkness.
 */
#include "ui/controls/skin_label.h"

#include <oleacc.h>

#include <utility>

#include "ui/controls/control_paint.h"
#include "ui/engine/display_preferences.h"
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

GpFont* SkinLabel::GetFont() const {
  const int dpi = DpiOf(WindowIndex);
  // The font is looked up by the window's DPI at each call, so the size follows the window's
  // current DPI rather than the DPI at creation.
  return OwnFont ? OwnFont.At(dpi) : DefaultFontAt(dpi);
}

int SkinLabel::Create(HWND host, const std::string& text, int x, int y, int width, int height,
                      const LabelOptions& options) {
  const int visible = options.Visible.value_or(1);

  // A label created again (the message box re-creates its labels) replaces its old font.
  OwnFont.Reset();
  // Any one of name, size or style gives the label a font of its own, and the absent ones fall
  // back. For example, FontSize 14 alone gives the default font's family at 14, style 0.
  if (options.FontName || options.FontSize || options.FontStyle) {
    const std::string face = options.FontName ? *options.FontName : GetFontFamilyName(DefaultFont);
    OwnFont.Reset(
        CreateFontWithFallback(face, options.FontSize.value_or(kOwnFontSize), options.FontStyle.value_or(0)));
  }

  // Each field is set from the options or its default, so a label created again keeps nothing from
  // its earlier creation.
  TextColour = options.TextColour.value_or(ColourToArgb(0x000000, 230));
  Alignment = options.Alignment.value_or(AlignNearCentred);
  FormatFlags = options.FormatFlags.value_or(StringFormatFlagsNoWrap);
  Gradient.Mode = options.GradientMode.value_or(LabelNoGradient);
  Gradient.Start = options.GradientStart.value_or(LabelTransparentColour);
  Gradient.End = options.GradientEnd.value_or(LabelTransparentColour);
  Trimming = options.Trimming.value_or(0);
  HotkeyPrefix = options.HotkeyPrefix.value_or(0);
  TextEffect = options.TextEffect.value_or(TextEffectNone);
  Border = options.Border.value_or(0);
  LabelText = text;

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
    LabelText = std::move(*text);
    Redraw();
    // AccessibleName returns LabelText, so a new text is reported as an accessible change.
    AccessibleStateChanged(WindowIndex);
  }
  return LabelText;
}

void SkinLabel::SetTextColour(ARGB colour) {
  TextColour = colour;
  Redraw();
}

ARGB SkinLabel::GradientStart(std::optional<ARGB> value) {
  if (value) {
    Gradient.Start = *value;
    Redraw();
  }
  return Gradient.Start;
}

ARGB SkinLabel::GradientEnd(std::optional<ARGB> value) {
  if (value) {
    Gradient.End = *value;
    Redraw();
  }
  return Gradient.End;
}

int SkinLabel::GradientMode(std::optional<int> value) {
  if (value) {
    Gradient.Mode = *value;
    Redraw();
  }
  return Gradient.Mode;
}

int SkinLabel::AutoContrast(std::optional<int> value) {
  if (value) ContrastFromBackground = *value;
  return ContrastFromBackground;
}

LRESULT SkinLabel::HandleMessage(HWND, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex,
                                 int present) {
  if (message == WM_DESTROY) {
    OwnFont.Reset();  // back to the default font
  } else if (message == WM_PAINT) {
    Paint(ControlAt(windowIndex, controlIndex), present);
  }
  return 0;
}

void SkinLabel::PaintHighContrast(GpGraphics* graphics, const HighContrastColours& colours) {
  // The text in the window's text colour (grey when disabled) straight on the window
  // colour: no gradient, no effect; an outline takes the text colour too.
  const ARGB text = SystemColourArgb(Disabled() != 0 ? colours.GrayText : colours.WindowText);
  RectF rect = Bounds;
  if (Border != 0) draw::DrawOutline(graphics, rect, text);
  if (LabelText.empty()) return;
  // The text rectangle is the bounds adjusted by (2, 2, -4, -4), which keeps the text inside the
  // outline drawn on the full bounds.
  AdjustRect(2, 2, -4, -4, rect);
  DrawTextInRect(rect, graphics, LabelText, GetFont(), text, Alignment, Trimming, HotkeyPrefix, FormatFlags,
                 TextEffectNone);
}

void SkinLabel::Paint(const ControlRef& self, int present) {
  // A label is drawn even when the controls below moved it in the table; only a window that
  // went away ends its paint.
  const PaintEnding ending{.ShowAtOnce = present != PresentInFrame ? 1 : 0};
  PaintControlFace(self, Bounds, 0, present, GiveUpWhen::WindowGone, ending, [&](WindowRecord& window) {
    GpGraphics* graphics = window.FrameSurface.Graphics;
    if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
      PaintHighContrast(graphics, preferences.Colours);
      return;
    }
    RectF rect = Bounds;
    if (Border != 0) draw::DrawOutline(graphics, rect, Border);
    // Drawn after the outline: where it is opaque it covers its top and left lines.
    if (Gradient.Mode != LabelNoGradient) {
      // Both colours pass through GradientColour, so the default LabelTransparentColour fills with
      // transparent black.
      draw::FillGradientRect(graphics, rect, GradientColour(Gradient.Start), GradientColour(Gradient.End),
                             Gradient.Mode);
    }
    // An empty text still gets its outline and gradient; only the text and the contrast choice are
    // skipped.
    if (LabelText.empty()) return;
    AdjustRect(2, 2, -4, -4, rect);
    if (ContrastFromBackground != 0) {
      // Only the alpha of the stored colour survives, and the RGB becomes white over a dark area,
      // black otherwise. For example, 0xE6000000 over a dark area becomes 0xE6FFFFFF. The result
      // is stored, so the RGB from SetTextColour lasts only until the next paint.
      const ARGB alpha = TextColour & 0xFF000000u;
      TextColour = alpha | (IsAreaDark(window, rect) ? 0x00FFFFFFu : 0x00000000u);
    }
    DrawTextInRect(rect, graphics, LabelText, GetFont(), TextColour, Alignment, Trimming, HotkeyPrefix, FormatFlags,
                   TextEffect);
  });
}
