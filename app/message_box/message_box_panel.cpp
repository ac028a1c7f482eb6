// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
// The message box's background: a translucent white panel over the owner's look, a
// separator above the buttons and the icon; in high contrast the separator and the icon
// drawn in the text colour.
#include <cstdint>

#include "app/message_box/message_box_metrics.h"
#include "app/message_box/message_box_routines.h"
#include "res/resource_ids.h"
#include "ui/engine/caption_sprites.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/engine/gdip_image.h"
#include "ui/model/window_model.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/text_drawing.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

ARGB White(int alpha) { return ColourToArgb(kWhite, alpha); }

// The symbol a high-contrast box shows in its icon's place, by the icon's cell.
const char* IconSymbol(int cell) {
  switch (cell) {
    case 40:
      return "!";
    case 80:
      return "?";
    case 120:
      return "i";
    case 160:
      return "√";
    default:
      return "×";
  }
}

constexpr float kSymbolFontSize = 22.0f;
constexpr int kBoldStyle = 1;

// High contrast: no panel (the window colour is the background), the separator in the text
// colour, and the icon as a ring with its symbol, drawn in the text colour.
void PaintHighContrastPanel(HWND box, GpGraphics* graphics, float width, float height,
                            const HighContrastColours& colours, int dpi) {
  auto s = [dpi](float design) { return ScaleToDpiF(design, dpi); };
  const ARGB ink = SystemColourArgb(colours.WindowText);
  draw::DrawLine(graphics, ink, s(6), height - s(40), width - s(6), height - s(40),
                 static_cast<float>(ScaleHairline(1, dpi)));
  const auto iconKind = static_cast<int>(reinterpret_cast<std::intptr_t>(GetPropA(box, kMessageBoxIconProperty)));
  if (iconKind == 0) return;
  constexpr auto size = static_cast<float>(kMessageBoxIconSize);
  const RectF ring = MakeRectF(s(31), s(41), s(size - 2), s(size - 2));
  const PenOwner pen{draw::CreatePen(ink, static_cast<float>(ScaleHairline(2, dpi)))};
  if (pen) GdipDrawEllipse(graphics, pen, ring.X, ring.Y, ring.Width, ring.Height);
  GdipFont font;
  font.Reset(CreateFontWithFallback(GetFontFamilyName(DefaultFont), s(kSymbolFontSize), kBoldStyle));
  DrawTextInRect(ring, graphics, IconSymbol(MessageBoxIconCell(iconKind)), font ? font.Get() : DefaultFont, ink,
                 AlignCentreCentred, 0, HotkeyPrefixNone, StringFormatFlagsNoWrap, TextEffectNone);
}

}  // namespace

void PaintMessageBoxPanel(HWND box, GpGraphics* graphics, HDC, int width, int height) {
  const auto W = static_cast<float>(width);
  const auto H = static_cast<float>(height);
  // The panel's numbers are 96-DPI design values, scaled to the box's DPI (the same numbers at 96).
  const int dpi = DpiOf(WindowIndexOf(box));
  auto s = [dpi](float design) { return ScaleToDpiF(design, dpi); };
  if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
    PaintHighContrastPanel(box, graphics, W, H, preferences.Colours, dpi);
    return;
  }
  // Top band, body, bottom band: the panel fades out towards the caption and the lower edge.
  const float top = dpi == kDesignDpi ? 40.1f : s(40) + 0.1f;
  draw::FillGradientRect(graphics, MakeRectF(s(5), s(5), W - s(10), top), White(1), White(190), draw::GradientVertical);
  draw::FillGradientRect(graphics, MakeRectF(s(5), s(44), W - s(10), H - s(84)), White(188), White(240),
                         draw::GradientVertical);
  draw::FillGradientRect(graphics, MakeRectF(s(5), H - s(40), W - s(10), s(35)), White(190), White(1),
                         draw::GradientVertical);
  draw::DrawLine(graphics, White(210), s(6), H - s(40), W - s(6), H - s(40), static_cast<float>(ScaleHairline(1, dpi)));

  const auto iconKind = static_cast<int>(reinterpret_cast<std::intptr_t>(GetPropA(box, kMessageBoxIconProperty)));
  if (iconKind == 0) return;
  // The icons drawn for the box's scale (the next larger set between two): at 100, 125, 150
  // and 200 % a cell is the icon's size there and is copied as it is.
  const int percent = CaptionSpritePercent(dpi);
  const int sheet = percent == 125   ? IDR_MSGBOX_ICONS_125_PNG
                    : percent == 150 ? IDR_MSGBOX_ICONS_150_PNG
                    : percent == 200 ? IDR_MSGBOX_ICONS_200_PNG
                                     : IDR_MSGBOX_ICONS_PNG;
  GdipImage sprite;
  if (!sprite.LoadFromMemory(EmbeddedResourceBytes(sheet))) return;
  constexpr auto size = static_cast<REAL>(kMessageBoxIconSize);
  const auto cell = static_cast<REAL>(ScaleToDpi(kMessageBoxIconSize, CaptionSpriteDpi(percent)));
  const auto left = static_cast<REAL>(MessageBoxIconCell(iconKind) / kMessageBoxIconSize) * cell;
  GdipDrawImageRectRect(graphics, sprite.GetHandle(), s(30), s(40), s(size), s(size), left, 0, cell, cell, UnitPixel,
                        nullptr, nullptr, nullptr);
}
