// Geometry of the background layer: the bands along which a picture at its natural size
// fades into the theme colour, and the nine pieces of a nine-sliced picture.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <array>

#include "ui/model/geometry.h"

// Width (or height) of the fading band along the right (or bottom) edge of a picture that
// is `pictureSize` pixels wide (or high): 100 above 100 pixels, else half the size,
// truncated.
int EdgeBandSize(int pictureSize);

struct NineSlicePiece {
  RectF Destination;
  RectF Source;  // picture pixels
};

// The nine pieces that draw a pictureWidth x pictureHeight picture into `destination`,
// row by row and left to right: the corners keep their size, the top and bottom pieces
// stretch across, the left and right ones down, and `centre` (the stretchable middle of
// the picture) both ways. Nothing is clamped: a destination smaller than the corners
// gives negative middle sizes.
std::array<NineSlicePiece, 9> NineSlicePieces(const RectF& destination, const RectF& centre, float pictureWidth,
                                              float pictureHeight);
