/*
 * Computes layout for a background picture: how wide its faded edge bands are, and how a
 * nine-slice picture maps piece by piece into a destination rectangle.
 */
#include "ui/render/background_layout.h"

namespace {

constexpr int kWidestEdgeBand = 100;

}  // namespace

// Pictures larger than 100 get a 100-pixel band and smaller ones get half their size, so 60 gives
// 30 and 101 gives 100.
int EdgeBandSize(int pictureSize) { return pictureSize > kWidestEdgeBand ? kWidestEdgeBand : pictureSize / 2; }

// Pieces go row by row from the top-left. Corners keep their picture size, edge pieces stretch in
// one direction and the centre stretches in both. For a 30-wide picture with centre X 10 and width
// 10, drawn 100 wide, left and right stay 10 and the middle becomes 80.
std::array<NineSlicePiece, 9> NineSlicePieces(const RectF& d, const RectF& centre, float pictureWidth,
                                              float pictureHeight) {
  // Sizes of the fixed edges in the picture.
  const float left = centre.X;
  const float top = centre.Y;
  const float right = pictureWidth - centre.X - centre.Width;
  const float bottom = pictureHeight - centre.Y - centre.Height;
  // Columns and rows of the destination and of the picture.
  const float middleWidth = d.Width - left - right;
  const float middleHeight = d.Height - top - bottom;
  const float sourceMiddleWidth = pictureWidth - left - right;
  const float rightX = d.X + d.Width - right;
  const float bottomY = d.Y + d.Height - bottom;
  const float sourceRightX = pictureWidth - right;
  const float sourceBottomY = pictureHeight - bottom;
  return {{
      {{d.X, d.Y, left, top}, {0, 0, left, top}},
      {{d.X + left, d.Y, middleWidth, top}, {left, 0, sourceMiddleWidth, top}},
      {{rightX, d.Y, right, top}, {sourceRightX, 0, right, top}},
      {{d.X, d.Y + top, left, middleHeight}, {0, top, left, centre.Height}},
      {{d.X + left, d.Y + top, middleWidth, middleHeight}, centre},
      {{rightX, d.Y + top, right, middleHeight}, {sourceRightX, top, right, centre.Height}},
      {{d.X, bottomY, left, bottom}, {0, sourceBottomY, left, bottom}},
      {{d.X + left, bottomY, middleWidth, bottom}, {left, sourceBottomY, sourceMiddleWidth, bottom}},
      {{rightX, bottomY, right, bottom}, {sourceRightX, sourceBottomY, right, bottom}},
  }};
}
