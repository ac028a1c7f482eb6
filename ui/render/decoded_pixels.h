// A decoded picture kept as its pixels alone, so that drawing it never decodes.
#pragma once

#include "ui/engine/gdip_image.h"

// Replaces the picture in `image` by a bitmap of its own size holding its pixels (its first
// frame), drawn on the calling thread: the decoder may put off decoding until the first draw,
// which this draw then is. What remains owns neither the encoded bytes nor a decoder, so a
// later draw, copy or pixel read on any thread only copies pixels. Returns the new handle;
// when the picture cannot be drawn (its data fails to decode, or no bitmap of its size can
// be made) the image is left empty and the result is 0.
GpImage* KeepDecodedPixels(GdipImage& image);
