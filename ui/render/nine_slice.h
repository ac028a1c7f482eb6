// A picture drawn into a rectangle of another size in nine pieces: its corners keep their
// size, its edges and its centre stretch.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"

// Draws `image` into `destination`; `centre` is the stretchable middle of the picture, in
// picture pixels. The pieces go row by row, left to right, without image attributes.
void DrawNineSlice(GpGraphics* graphics, GpImage* image, const RectF& destination, const RectF& centre);
