// The picture of a translucent window: clipped to the client rectangle and drawn through
// image attributes that give it the window's opacity, either stretched or at its natural
// size with its right and bottom edges fading into the theme colour.
#pragma once

#include "ui/engine/gdip_image.h"
#include "ui/model/geometry.h"

// Draws `picture` into `rect` of `graphics`, clipped to `rect` (with rounded corners of
// `clipCornerSize` unless it is 0), through `attributes`:
// - `stretch` 1: the picture stretched over `rect`;
// - otherwise, with `blend` non-zero: the picture at natural size on the opaque `colour`
//   (ARGB), fading into it along its right and bottom edges, the whole of `rect` drawn
//   from one temporary bitmap;
// - otherwise: the picture at natural size at the top-left corner of `rect`.
// Nothing is drawn for an empty picture. The clip of `graphics` is reset afterwards.
void DrawPictureLayer(GpGraphics* graphics, const GdipImage& picture, const RectF& rect, int clipCornerSize,
                      ARGB colour, int stretch, GpImageAttributes* attributes, int blend);
