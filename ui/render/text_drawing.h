// Plain GDI+ text in a rectangle, with an optional shadow or halo under it, and the text
// measurement it centres by. Texts are GBK; they reach GDI+ as UTF-16.
#pragma once

#include <optional>
#include <string_view>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"

// Horizontal alignments of DrawTextInRect. The Centred* variants also centre the text
// vertically by its measured height; the others leave it at the top of the rectangle.
inline constexpr int AlignNear = 0;
inline constexpr int AlignCentre = 1;
inline constexpr int AlignFar = 2;
inline constexpr int AlignNearCentred = 3;
inline constexpr int AlignCentreCentred = 4;
inline constexpr int AlignFarCentred = 5;

// Effects drawn under the text. Any other value draws none.
inline constexpr int TextEffectNone = 0;
inline constexpr int TextEffectShadowUpLeft = 1;     // one copy at (-1, -1)
inline constexpr int TextEffectShadowDownRight = 2;  // one copy at (+1, +1)
inline constexpr int TextEffectHalo = 3;             // a soft blurred halo (DrawHaloText)

// Effect colour that asks for the automatic one: white alpha 90 under dark text, black
// alpha 70 under light text.
inline constexpr ARGB AutomaticEffectColour = 0xFFFFFFFFu;

// Draws `text` into `rect` with a solid colour. `trimming`, `hotkeyPrefix` and
// `formatFlags` are GDI+ StringTrimming, HotkeyPrefix and StringFormatFlags values.
// The effect, if any, is drawn first in `effectColour` (absent or AutomaticEffectColour:
// the automatic colour for `colour`). Given `within` (the bounds of the clip, say), the text
// is not drawn at all when the area it and its effect can reach misses `within` (which
// needs the glyphs clipped to their rectangle: not with StringFormatFlagsNoClip).
void DrawTextInRect(const RectF& rect, GpGraphics* graphics, std::string_view text, GpFont* font, ARGB colour,
                    int alignment = AlignNear, int trimming = 0, int hotkeyPrefix = 0, int formatFlags = 0,
                    int effect = TextEffectNone, std::optional<ARGB> effectColour = std::nullopt,
                    const std::optional<RectF>& within = std::nullopt);

// The GDI+ measurement of the whole of `text` laid out in `layout` with `format`. On
// failure `bounds` is left as it was and the result is false.
bool MeasureText(GpGraphics* graphics, std::wstring_view text, GpFont* font, GpStringFormat* format,
                 const RectF& layout, RectF& bounds);
