// Float and integer rectangles, the overlap test and the colour conversions: extreme and
// non-finite inputs must give defined results. Built natively under the sanitizers, and into
// both Windows builds (test_drawing_primitives), where the 32-bit one computes with x87 floats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "ui/render/colour.h"
#include "ui/model/geometry.h"
#include "ui/model/resize_zone.h"

namespace {

// The int32 extremes serve both as the saturated results of the float conversion and as extreme
// window sizes and points for the resize zones.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(Geometry, MakeAndAdjust) {
  RectF r = MakeRectF(1.5f, 2.5f, 10, 20);
  AdjustRect(-1, -1, 2, 2, r);
  EXPECT_FLOAT_EQ(r.X, 0.5f);
  EXPECT_FLOAT_EQ(r.Y, 1.5f);
  EXPECT_FLOAT_EQ(r.Width, 12);
  EXPECT_FLOAT_EQ(r.Height, 22);
}

// Left and Top truncate toward zero, while Right and Bottom truncate the sums X + Width and Y +
// Height: 1.9 + 10.5 = 12.4 gives 12, and -1.9 + 0.5 = -1.4 gives -1. Values beyond the int32
// range, infinities included, clamp to its ends, and a NaN coordinate or sum gives 0.
TEST(Geometry, RectFToIntRectTruncatesAndSaturates) {
  struct Case {
    RectF in;
    IntRect expected;
  };
  const Case cases[] = {
      {{1.9f, 2.9f, 10.5f, 3.5f}, {1, 2, 12, 6}},
      {{-1.9f, -0.5f, 0.5f, 0.25f}, {-1, 0, -1, 0}},
      {{0.99999f, 0, 0, 0}, {0, 0, 0, 0}},
      {{2147483520.0f, 0, 1000, 0}, {2147483520, 0, kMax, 0}},  // the sum leaves the range
      {{3e9f, -3e9f, 0, 0}, {kMax, kMin, kMax, kMin}},
      {{-2147483648.0f, 0, 0, 0}, {kMin, 0, kMin, 0}},
      {{kInf, -kInf, 1, 1}, {kMax, kMin, kMax, kMin}},
      {{kNan, 5, kNan, kNan}, {0, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    const IntRect r = RectFToIntRect(c.in);
    EXPECT_EQ(r.Left, c.expected.Left) << c.in.X;
    EXPECT_EQ(r.Top, c.expected.Top) << c.in.Y;
    EXPECT_EQ(r.Right, c.expected.Right) << c.in.X << " + " << c.in.Width;
    EXPECT_EQ(r.Bottom, c.expected.Bottom) << c.in.Y << " + " << c.in.Height;
  }
}

// Width and Height are Right - Left and Bottom - Top taken in floating point: kMax - kMin is
// 4294967295, which no int32 holds, and a right edge left of the left edge gives a negative width,
// as 0 - 5 = -5.
TEST(Geometry, IntRectToRectFWithoutOverflow) {
  struct Case {
    IntRect in;
    RectF expected;
  };
  const Case cases[] = {
      {{10, 20, 110, 70}, {10, 20, 100, 50}},
      {{5, 5, 0, 0}, {5, 5, -5, -5}},
      {{kMin, kMax, kMax, kMin}, {-2147483648.0f, 2147483648.0f, 4294967295.0f, -4294967295.0f}},
  };
  for (const Case& c : cases) {
    const RectF r = IntRectToRectF(c.in);
    EXPECT_FLOAT_EQ(r.X, c.expected.X);
    EXPECT_FLOAT_EQ(r.Y, c.expected.Y);
    EXPECT_FLOAT_EQ(r.Width, c.expected.Width);
    EXPECT_FLOAT_EQ(r.Height, c.expected.Height);
  }
}

// Rectangles sharing only an edge or a corner do not overlap. A gap or overlap of 5e-8 reads as
// touching, while 1e-6 counts, and NaN never overlaps. Each case runs in both orders, so the test
// holds RectsOverlap symmetric.
TEST(Geometry, RectsOverlapExcludesTouchingWithinTolerance) {
  struct Case {
    RectF a, b;
    bool overlap;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true, "crossing"},
      {{0, 0, 10, 10}, {2, 2, 1, 1}, true, "contained"},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false, "side by side"},
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false, "stacked"},
      {{0, 0, 10, 10}, {10, 10, 5, 5}, false, "corners touch"},
      {{0, 0, 0.5f, 0.5f}, {0.5f + 5e-8f, 0, 1, 1}, false, "gap inside the tolerance"},
      {{0, 0, 0.5f, 0.5f}, {0.5f - 5e-8f, 0, 1, 1}, false, "overlap inside the tolerance"},
      {{0, 0, 0.5f, 0.5f}, {0.5f - 1e-6f, 0, 1, 1}, true, "overlap beyond the tolerance"},
      // Adjacent rectangles built by float arithmetic still only touch.
      {{0.1f, 0, 0.2f, 1}, {0.1f + 0.2f, 0, 1, 1}, false, "adjacent by float sum"},
      {{1000.3f, 0, 17.7f, 1}, {1000.3f + 17.7f, 0, 1, 1}, false, "adjacent far from zero"},
      {{0, 0, 10, 10}, {kNan, 0, 1, 1}, false, "NaN"},
      {{10, 10, 20, 20}, {0, 0, 100, 100}, true, "around"},
      {{10, 10, 20, 20}, {29, 29, 5, 5}, true, "corner overlap"},
      {{10, 10, 20, 20}, {-5, 10, 15, 20}, false, "touches the left edge"},
      {{10, 10, 20, 20}, {10, 0, 20, 10}, false, "touches the top edge"},
      {{10, 10, 20, 20}, {30.00001f, 10, 5, 5}, false, "apart"},
      {{10, 10, 20, 20}, {29.99999f, 10, 5, 5}, true, "overlaps by 1e-5"},
      {{0, 0, 1e-8f, 1}, {0, 0, 1, 1}, false, "thinner than the tolerance near zero"},
      {{0, 0, 1e-6f, 1}, {0, 0, 1, 1}, true, "thicker than the tolerance near zero"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

// The same tolerance decides these comparisons: a difference of 5e-8 is no difference, 2e-7 and
// 1e-6 are, and NaN is neither less nor greater.
TEST(Geometry, FloatComparisonsAllowTheTolerance) {
  EXPECT_TRUE(FloatLess(1.0f, 1.0f + 1e-6f));
  EXPECT_FALSE(FloatLess(1.0f, 1.0f));
  EXPECT_FALSE(FloatLess(0.0f, 5e-8f));
  EXPECT_TRUE(FloatGreater(2e-7f, 0.0f));
  EXPECT_FALSE(FloatGreater(5e-8f, 0.0f));
  EXPECT_FALSE(FloatLess(kNan, 1.0f));
  EXPECT_FALSE(FloatGreater(kNan, 1.0f));
}

// Bounds are half-open, with the left and top edges inside and the right and bottom edges outside,
// each shifted by the tolerance. So x = -5e-8 is still inside and y = 1 - 5e-8 is already outside.
// An empty rectangle contains no point, and NaN in the point or the rectangle gives false.
TEST(Geometry, PointInBoundsTakesLeftTopEdgesOnly) {
  struct Case {
    RectF rect;
    float x, y;
    bool inside;
    const char* what;
  };
  const RectF r{10, 20, 30, 40};
  const Case cases[] = {
      {r, 10, 20, true, "top-left corner"},
      {r, 39, 59, true, "last pixel"},
      {r, 40, 30, false, "right edge"},
      {r, 20, 60, false, "bottom edge"},
      {r, 9, 30, false, "left of it"},
      {r, 20, 19, false, "above it"},
      {{0, 0, 1, 1}, -5e-8f, -5e-8f, true, "outside the left and top edges within the tolerance"},
      {{0, 0, 1, 1}, -2e-7f, 0.5f, false, "outside the left edge beyond the tolerance"},
      {{0, 0, 1, 1}, 1 - 2e-7f, 0.5f, true, "inside the right edge beyond the tolerance"},
      {{0, 0, 1, 1}, 0.5f, 1 - 5e-8f, false, "inside the bottom edge within the tolerance"},
      {r, 39.9999f, 59.9999f, true, "just inside the right and bottom edges"},
      {{0.1f, 0.2f, 0.2f, 0.1f}, 0.1f + 0.2f, 0.25f, false, "right edge built by float sum"},
      {{0, 0, 0, 0}, 0, 0, false, "empty rectangle"},
      {r, kNan, 30, false, "NaN point"},
      {{kNan, 20, 30, 40}, 20, 30, false, "NaN rectangle"},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInBounds(c.rect, c.x, c.y), c.inside) << c.what;
}

// The right and bottom bands start 9 inside the far edges (289 - 9 = 280, 206 - 9 = 197). Along
// the top or bottom band, x 9 is still a corner and x 10 is not. Points outside the window fall
// into the nearest band.
TEST(Geometry, ResizeZoneBands) {
  struct Case {
    int x, y;
    ResizeZone zone;
  };
  // A 289 x 206 window: top and left bands 8 deep, corners 10 along the top and bottom,
  // right band from x 280 and bottom band from y 197.
  const Case cases[] = {
      {5, 103, ZoneLeft},        {7, 103, ZoneLeft},         {8, 103, ZoneNone},
      {279, 103, ZoneNone},      {280, 103, ZoneRight},      {288, 103, ZoneRight},
      {100, 0, ZoneTop},         {100, 7, ZoneTop},          {100, 8, ZoneNone},
      {9, 3, ZoneTopLeft},       {10, 3, ZoneTop},           {280, 3, ZoneTopRight},
      {100, 196, ZoneNone},      {100, 197, ZoneBottom},     {9, 200, ZoneBottomLeft},
      {10, 200, ZoneBottom},     {285, 200, ZoneBottomRight}, {144, 103, ZoneNone},
      {-3, 103, ZoneLeft},       {-5, -5, ZoneTopLeft},      {400, 300, ZoneBottomRight},
  };
  // Sizes and points at the int32 ends must not overflow the band arithmetic: a kMax window still
  // has a free interior at (100, 100), and even kMin sizes give a zone.
  for (const Case& c : cases) EXPECT_EQ(ResizeZoneAt(c.x, c.y, 289, 206), c.zone) << c.x << ", " << c.y;
  // Extreme sizes and points stay defined.
  EXPECT_EQ(ResizeZoneAt(kMax, 100, kMax, kMax), ZoneRight);
  EXPECT_EQ(ResizeZoneAt(kMin, kMin, kMin, kMin), ZoneTopLeft);
  EXPECT_EQ(ResizeZoneAt(100, 100, kMax, kMax), ZoneNone);
}

// ColourToArgb reads the colour as 0x00BBGGRR and swaps it into 0xAARRGGBB: 0xFF8800 has red 0x00,
// green 0x88 and blue 0xFF, and gives 0x..0088FF. Alpha is clamped to 0..254, so 255, 300 and no
// alpha at all each give 0xFE.
TEST(Colour, ColourToArgbTable) {
  struct Case {
    std::uint32_t colour;
    std::optional<int> alpha;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0x000000, 110, 0x6E000000u},
      {0xFF8800, std::nullopt, 0xFE0088FFu},
      {0xFFFFFF, 255, 0xFEFFFFFFu},
      {0xFFFFFF, 70, 0x46FFFFFFu},
      {0x646464, 255, 0xFE646464u},
      {0x010203, 0, 0x00030201u},
      {0xFF010203, 1, 0x01030201u},
      {0x010203, std::numeric_limits<int>::max(), 0xFE030201u},
      {0x010203, std::numeric_limits<int>::min(), 0x00030201u},
      {0x112233, 254, 0xFE332211u},
      {0xAB112233, 70, 0x46332211u},  // the top byte of the colour is ignored
      {0x646464, 300, 0xFE646464u},   // out of range: clamped, never spills into the colour
      {0x646464, -1, 0x00646464u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourToArgb(c.colour, c.alpha), c.expected) << std::hex << c.colour;
  }
}

// WithAlpha only replaces the top byte, clamping to the full 0..255 range: 256 and int max give
// 0xFF, -5 and int min give 0x00. Unlike ColourToArgb, it keeps 255.
TEST(Colour, WithAlphaAndBack) {
  EXPECT_EQ(WithAlpha(0xFE112233u, 0), 0x00112233u);
  EXPECT_EQ(WithAlpha(0x00112233u, 255), 0xFF112233u);
  EXPECT_EQ(WithAlpha(0x00112233u, std::numeric_limits<int>::max()), 0xFF112233u);
  EXPECT_EQ(WithAlpha(0x80112233u, std::numeric_limits<int>::min()), 0x00112233u);

  // ArgbToColorRef undoes the byte swap and reports the alpha as stored, so 0xFE reads back as 254
  // and 0xFF as 255.
  const ColourAndAlpha split = ArgbToColorRef(0xFE0088FFu);
  EXPECT_EQ(split.Colour, 0xFF8800u);
  EXPECT_EQ(split.Alpha, 254);
  EXPECT_EQ(ArgbToColorRef(0xFFFFFFFFu).Alpha, 255);
  EXPECT_EQ(ArgbToColorRef(0x00123456u).Colour, 0x563412u);
  EXPECT_EQ(WithAlpha(0x80123456u, 256), 0xFF123456u);
  EXPECT_EQ(WithAlpha(0x80123456u, -5), 0x00123456u);
  // Back and forth is the identity on 24-bit colours.
  for (std::uint32_t colour : {0x000000u, 0xFF8800u, 0x123456u, 0xFFFFFFu}) {
    // Alpha 17 lies inside the clamp, so both the colour and the alpha come back unchanged.
    EXPECT_EQ(ArgbToColorRef(ColourToArgb(colour, 17)).Colour, colour) << std::hex << colour;
    EXPECT_EQ(ArgbToColorRef(ColourToArgb(colour, 17)).Alpha, 17);
  }
}

// A colour is light only when at least two of red, green and blue exceed 125; alpha takes no part.
TEST(Colour, IsDarkColourNeedsTwoBrightChannelsToBeLight) {
  struct Case {
    std::uint32_t argb;
    bool dark;
  };
  const Case cases[] = {
      {0xFF000000u, true},  {0xFFFFFFFFu, false},
      {0xFF7D7D7Du, true},  // 125 is not above the threshold
      {0xFF7E7E00u, false}, // red and green at 126
      {0xFFFF00FFu, false}, // red and blue
      {0xFF00FFFFu, false}, // green and blue
      {0xFFFF0000u, true},  // one bright channel only
      {0xFF00FF7Du, true},
      {0x00FFFFFFu, false}, // alpha is not looked at
      {0x00303030u, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDarkColour(c.argb), c.dark) << std::hex << c.argb;
}
