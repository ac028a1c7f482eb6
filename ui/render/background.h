// The background layer of a skinned window: theme colour, picture, and the window's shape.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/engine/gdip_image.h"
#include "ui/model/window_model.h"

// A given colour other than -1 becomes the theme colour; otherwise a picture's colour is
// taken; otherwise the colour stays.
void DecideThemeColour(WindowState& state, std::optional<int> themeColour);
// The colour sampled from a picture: its pixel at 85 % of its width and height.
std::uint32_t PictureThemeColour(const GdipImage& picture);
// Builds the BackgroundSurface for frame margin `margin`.
void BuildBackground(WindowRecord& window, int margin);
// Gives a window that is not layered its outline: a rounded rectangle from (m, m) to
// (width - m + 1, height - m + 1) with corner ellipses of frameStyle x frameStyle.
void ApplyWindowRegion(HWND window, int width, int height, int margin, int frameStyle);
