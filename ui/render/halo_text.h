// The soft halo drawn under a text: four copies of the text one pixel apart, blurred by
// scaling them down to a third and back up.
#pragma once

#include <string_view>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"

// Draws the halo of `text` (UTF-16) laid out in `rect` with `format` and `font`, in
// `colour`, into `graphics`. Two temporary bitmaps are made and released per call.
void DrawHaloText(const RectF& rect, GpGraphics* graphics, std::wstring_view text, GpStringFormat* format,
                  GpFont* font, ARGB colour);
