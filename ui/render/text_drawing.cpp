#include "ui/render/text_drawing.h"

#include <windows.h>

#include <string>

#include "ui/engine/gdip_string_format.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/engine/text_codec.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/halo_text.h"

namespace {

// How far outside its layout rectangle a text and its effect may draw: the glyphs are
// clipped to it unless the format says otherwise, the effects reach two pixels beyond, and
// smoothing a little more.
constexpr float kEffectReach = 4.0f;

// Whether a text laid out in `layout` with `formatFlags` may draw anything within `within`
// (always, when no limit is given or the glyphs are not clipped to the layout).
bool Reaches(const RectF& layout, int formatFlags, const std::optional<RectF>& within) {
  if (!within || (formatFlags & StringFormatFlagsNoClip)) return true;
  RectF reach = layout;
  AdjustRect(-kEffectReach, -kEffectReach, 2 * kEffectReach, 2 * kEffectReach, reach);
  return RectsOverlap(reach, *within);
}

ARGB AutomaticEffectColourFor(ARGB textColour) {
  return IsDarkColour(textColour) ? ColourToArgb(0xFFFFFF, 90) : ColourToArgb(0x000000, 70);
}

void DrawSolidText(GpGraphics* graphics, const std::wstring& text, GpFont* font, const RectF& rect,
                   GpStringFormat* format, ARGB colour) {
  const BrushOwner brush{draw::CreateSolidBrush(colour)};
  const GpRectF layout{rect.X, rect.Y, rect.Width, rect.Height};
  GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &layout, format, brush);
}

}  // namespace

bool MeasureText(GpGraphics* graphics, std::wstring_view text, GpFont* font, GpStringFormat* format,
                 const RectF& layout, RectF& bounds) {
  const std::wstring copy(text);
  const GpRectF area{layout.X, layout.Y, layout.Width, layout.Height};
  GpRectF measured{};
  if (GdipMeasureString(graphics, copy.c_str(), static_cast<INT>(copy.size()), font, &area, format, &measured,
                        nullptr, nullptr) != Ok) {
    return false;
  }
  bounds = MakeRectF(measured.X, measured.Y, measured.Width, measured.Height);
  return true;
}

void DrawTextInRect(const RectF& rect, GpGraphics* graphics, std::string_view text, GpFont* font, ARGB colour,
                    int alignment, int trimming, int hotkeyPrefix, int formatFlags, int effect,
                    std::optional<ARGB> effectColour, const std::optional<RectF>& within) {
  if (!Reaches(rect, formatFlags, within)) return;
  RectF r = rect;
  // A line break is one LF to the text layout: a CR before it would be drawn as a glyph of
  // its own by some GDI+ implementations.
  const std::wstring given = AnsiToWide(text, CP_ACP);
  std::wstring wide;
  wide.reserve(given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (given[i] == L'\r' && i + 1 < given.size() && given[i + 1] == L'\n') continue;
    wide.push_back(given[i]);
  }

  GdipStringFormat format;
  format.FromGenericTypographic();
  format.SetAlign(static_cast<StringAlignment>(alignment > AlignFar ? alignment - AlignNearCentred : alignment));
  format.SetTrimming(static_cast<StringTrimming>(trimming));
  format.SetFlags(formatFlags);
  format.SetHotkeyPrefix(static_cast<HotkeyPrefix>(hotkeyPrefix));

  if (alignment > AlignFar) {
    // A failed measurement leaves a zero height: the text then starts at the middle.
    RectF bounds = MakeRectF(0, 0, 0, 0);
    MeasureText(graphics, wide, font, format.GetHandle(), MakeRectF(0, 0, 0, 0), bounds);
    const int height = static_cast<int>(bounds.Height);
    r.Y += (r.Height - static_cast<float>(height)) / 2;
    r.Height = static_cast<float>(height);
  }

  if (!Reaches(r, formatFlags, within)) return;

  if (effect != TextEffectNone) {
    const ARGB under = !effectColour || *effectColour == AutomaticEffectColour ? AutomaticEffectColourFor(colour)
                                                                               : *effectColour;
    switch (effect) {
      case TextEffectShadowUpLeft:
        DrawSolidText(graphics, wide, font, MakeRectF(r.X - 1, r.Y - 1, r.Width, r.Height), format.GetHandle(), under);
        break;
      case TextEffectShadowDownRight:
        DrawSolidText(graphics, wide, font, MakeRectF(r.X + 1, r.Y + 1, r.Width, r.Height), format.GetHandle(), under);
        break;
      case TextEffectHalo:
        DrawHaloText(r, graphics, wide, format.GetHandle(), font, under);
        break;
      default:
        break;
    }
  }
  DrawSolidText(graphics, wide, font, r, format.GetHandle(), colour);
}
