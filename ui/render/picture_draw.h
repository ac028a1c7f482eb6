// Drawing pictures: a part or the whole of an image scaled into a rectangle, optionally
// through image attributes, and the attributes that draw a picture at a lower opacity.
#pragma once

#include "ui/engine/gdip_image.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/model/geometry.h"

// Image attributes whose colour matrix scales the alpha of a bitmap by alpha / 255
// (alpha clamped to 0..255) and leaves its colours alone. Null when GDI+ refuses.
ImageAttributesOwner CreateOpacityAttributes(int alpha);

// Draws `source` (picture pixels) of `image` scaled into `destination`.
void DrawPicturePart(GpGraphics* graphics, GpImage* image, const RectF& destination, const RectF& source,
                     GpImageAttributes* attributes = nullptr);
// Draws the whole picture scaled into `destination`; nothing when the picture is empty.
void DrawPicture(GpGraphics* graphics, const GdipImage& picture, const RectF& destination,
                 GpImageAttributes* attributes = nullptr);
