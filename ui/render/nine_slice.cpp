/*
 * Reads the picture's size and draws each piece NineSlicePieces computes from it, mapping the
 * piece's area of the picture onto its area of the destination.
 */
#include "ui/render/nine_slice.h"

#include "ui/render/background_layout.h"
#include "ui/render/picture_draw.h"

void DrawNineSlice(GpGraphics* graphics, GpImage* image, const RectF& destination, const RectF& centre) {
  if (!image) return;
  UINT width = 0;
  UINT height = 0;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  for (const NineSlicePiece& piece :
       NineSlicePieces(destination, centre, static_cast<float>(width), static_cast<float>(height))) {
    DrawPicturePart(graphics, image, piece.Destination, piece.Source);
  }
}
