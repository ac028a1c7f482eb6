// Design values scaled to a window's DPI: the system's MulDiv rounding, hairlines kept whole,
// and a round trip that gives every value back because each scale starts from the design value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/engine/dpi_scale.h"

TEST(DpiScale, RoundsAsMulDivDoes) {
  struct Row {
    int Design, Dpi, Expected;
  };
  const Row rows[] = {
      {289, 96, 289},  {289, 120, 361}, {289, 144, 434}, {289, 192, 578},  // 361.25, 433.5, 578
      {206, 120, 258}, {206, 144, 309}, {206, 192, 412}, {12, 120, 15},     // 257.5 rounds up
      {12, 144, 18},   {12, 192, 24},   {1, 120, 1},     {1, 144, 2},       // 1.25, 1.5
      {-3, 144, -5},   {-1, 120, -1},   {0, 192, 0},     {7, 0, 7},         // halves away from zero
      {std::numeric_limits<int>::max(), 192, std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), 192, std::numeric_limits<int>::min()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ScaleToDpi(row.Design, row.Dpi), row.Expected) << row.Design << " at " << row.Dpi;
  }
}

TEST(DpiScale, HairlinesStayWholeAndTheRoundTripGivesEveryValueBack) {
  EXPECT_EQ(ScaleHairline(1, 72), 1);
  EXPECT_EQ(ScaleHairline(1, 48), 1);
  EXPECT_EQ(ScaleHairline(0, 192), 0);
  EXPECT_EQ(ScaleHairline(1, 192), 2);
  EXPECT_EQ(ScaleToDpiF(289.0f, 144), 434.0f);
  EXPECT_EQ(ScaleToDpiF(0.5f, 192), 1.0f);
  for (int design = -300; design <= 300; ++design) {
    int value = design;
    for (int dpi : {96, 144, 192, 96}) value = ScaleToDpi(design, dpi);
    EXPECT_EQ(value, design);
  }
}

// Whole design values scale as the int form does (without its clamp), others exactly; values
// far outside any window, infinities and NaN scale with a defined result (the test is built
// to abort on a float converted to an integer out of its range).
TEST(DpiScale, FloatValuesOfAnySizeScaleWithADefinedResult) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float Design;
    int Dpi;
    float Expected;
  };
  const Row rows[] = {
      {289.0f, 144, 434.0f},   {0.5f, 192, 1.0f},         {1.5f, 144, 2.25f},  {-3.0f, 144, -5.0f},
      {12.0f, 0, 12.0f},       {2.5f, -1, 2.5f},          {-0.0f, 144, 0.0f},
      {2e9f, 192, 4e9f},       {3e9f, 144, 4.5e9f},       {-3e9f, 144, -4.5e9f},  // beyond the int range
      {1e20f, 144, 1.5e20f},   {-1e20f, 192, -2e20f},     {kMax, 96, kMax},
      {kMax, 192, kMax},       {-kMax, 192, -kMax},       // the scaled value lies beyond the float range
      {kInfinity, 144, kInfinity}, {-kInfinity, 120, -kInfinity},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ScaleToDpiF(row.Design, row.Dpi), row.Expected) << row.Design << " at " << row.Dpi;
  }
  for (int dpi : {96, 144, 0}) EXPECT_TRUE(std::isnan(ScaleToDpiF(kNaN, dpi))) << dpi;
}
