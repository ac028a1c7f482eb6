// Theme text with a glow, through the visual-styles text routine. Only systems with
// visual styles and that routine can draw it; callers fall back to plain text.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "ui/model/geometry.h"

// Glow size when the caller gives none.
inline constexpr int DefaultGlowSize = 5;

// Draws `text` (GBK) in the theme's own font and colour with a glow of `glowSize` over
// what `target` holds under `rect`. False, before anything is created, when the system
// has no theme text routine with glow or no theme data for `window`; true after drawing.
bool DrawGlowText(HWND window, HDC target, std::string_view text, const RectF& rect,
                  std::optional<int> glowSize = std::nullopt);
