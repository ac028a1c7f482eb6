// The fading bands of a picture at natural size and the pieces of a nine-sliced picture.
#include <gtest/gtest.h>

#include "ui/render/background_layout.h"

namespace {

// Compares the four fields one by one, so a failure names the field that differs, and
// EXPECT_FLOAT_EQ allows a few units of rounding in the last place.
void ExpectRect(const RectF& actual, const RectF& expected) {
  EXPECT_FLOAT_EQ(actual.X, expected.X);
  EXPECT_FLOAT_EQ(actual.Y, expected.Y);
  EXPECT_FLOAT_EQ(actual.Width, expected.Width);
  EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

}  // namespace

TEST(BackgroundLayout, EdgeBandIsHundredAboveHundredElseHalf) {
  // Each pair is a size and its expected band: 101 gives 100, 100 gives 50, 61 gives 30 with the
  // half truncated, and 1 gives 0.
  const int cases[][2] = {{317, 100}, {230, 100}, {101, 100}, {100, 50}, {80, 40}, {61, 30}, {1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(EdgeBandSize(c[0]), c[1]) << c[0];
}

TEST(BackgroundLayout, NineSlicePiecesKeepCornersAndStretchTheRest) {
  // A 100 x 40 picture whose stretchable centre is {10, 10, 10, 10}, into 300 x 200.
  const auto pieces = NineSlicePieces(MakeRectF(0, 0, 300, 200), MakeRectF(10, 10, 10, 10), 100, 40);
  // Row by row from the top left: the left corners keep 10, the right column keeps the picture's
  // remaining 80, so the middle column spans 300 - 10 - 80 = 210 and the middle row 200 - 10 - 20
  // = 170.
  const RectF destinations[] = {{0, 0, 10, 10},    {10, 0, 210, 10},    {220, 0, 80, 10},
                                {0, 10, 10, 170},  {10, 10, 210, 170},  {220, 10, 80, 170},
                                {0, 180, 10, 20},  {10, 180, 210, 20},  {220, 180, 80, 20}};
  // The sources cut the 100 x 40 picture at 10 and 20 on each axis, which leaves a bottom row 20
  // tall.
  const RectF sources[] = {{0, 0, 10, 10},  {10, 0, 10, 10},  {20, 0, 80, 10},
                           {0, 10, 10, 10}, {10, 10, 10, 10}, {20, 10, 80, 10},
                           {0, 20, 10, 20}, {10, 20, 10, 20}, {20, 20, 80, 20}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i + 1);
    ExpectRect(pieces[i].Destination, destinations[i]);
    ExpectRect(pieces[i].Source, sources[i]);
  }
}

TEST(BackgroundLayout, NineSliceIntoAnOffsetDestinationSmallerThanTheCorners) {
  const auto pieces = NineSlicePieces(MakeRectF(5, 7, 50, 20), MakeRectF(10, 10, 10, 10), 100, 40);
  // The width is 50 - 10 - 80 = -40 and the height is 20 - 10 - 20 = -10, starting at 5 + 10 and 7
  // + 10.
  ExpectRect(pieces[4].Destination, {15, 17, -40, -10});  // negative middle, not clamped
  // The bottom-right corner keeps its full 80 x 20 and starts at 5 + 50 - 80 = -25 and 7 + 20 - 20
  // = 7.
  ExpectRect(pieces[8].Destination, {-25, 7, 80, 20});
}
