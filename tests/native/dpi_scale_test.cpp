// Design values scaled to a window's DPI: the system's MulDiv rounding, hairlines kept whole,
// and a round trip that gives every value back because each scale starts from the design value.
#include <gtest/gtest.h>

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
