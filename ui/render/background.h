// The background layer of a skinned window: theme colour, picture, and the window's shape.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/engine/gdip_image.h"
#include "ui/model/window_model.h"

// A given colour other than -1 becomes the theme colour; otherwise a picture's colour is
// taken; otherwise the colour stays.
void DecideThemeColour(WindowState& state, std::optional<int> themeColour);
// The colour sampled from a picture: its pixel at 85 % of its width and height
// (truncated), alpha dropped; 0 for an empty picture.
std::uint32_t PictureThemeColour(const GdipImage& picture);

// Builds the BackgroundSurface for frame margin `margin`, by the kind of window:
// - picture-shaped (FrameStyle 1): the picture alone on a transparent surface, at natural
//   size, or nine-sliced to the window when NineSliceRect is not empty;
// - opaque (LayerAlpha -1): the theme colour, the picture stretched over the client
//   rectangle or at natural size with its right and bottom edges fading into the colour;
// - translucent (any other LayerAlpha, clamped to 0..255 as the opacity a): the client
//   rectangle filled with the theme colour at a (rounded unless FrameStyle is 0), the
//   picture at a / 255 of its own opacity clipped to it; the margin ring transparent.
// In high contrast every kind is the system's window colour, opaque, square and without
// the picture (which the window keeps); with transparency off a translucent window is
// built as one of opacity 255.
void BuildBackground(WindowRecord& window, int margin);

// The opacity a layered window's background is built with: its LayerAlpha clamped to
// 0..255, or 255 when the user's settings want windows opaque (high contrast, transparency
// off). The fades of a layered window go up to it and start down from it.
int BackgroundOpacity(const WindowRecord& window);

// Gives a window that is not layered its outline: a rounded rectangle from (m, m) to
// (width - m + 1, height - m + 1) with corner ellipses of frameStyle x frameStyle. The
// window keeps its previous region when a new one cannot be made.
void ApplyWindowRegion(HWND window, int width, int height, int margin, int frameStyle);
