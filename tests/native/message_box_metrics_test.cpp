// The message box's fixed numbers: icon cells of the sprite and how the box grows to its text.
// (Button sets and their captions are checked on the real box.)
#include <gtest/gtest.h>

#include "app/message_box/message_box_metrics.h"

TEST(MessageBoxMetrics, IconKindsPickTheirSpriteCell) {
  const int cases[][2] = {{16, 0}, {48, 40}, {32, 80}, {64, 120}, {128, 160}, {1, 0}, {-64, 0}, {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(MessageBoxIconCell(c[0]), c[1]) << c[0];
}

TEST(MessageBoxMetrics, BoxGrowsOnlyForTextLargerThanItsArea) {
  struct Case {
    bool Icon;
    float MeasuredWidth, MeasuredHeight;
    int Width, Height;
    float AreaX, AreaY, AreaWidth, AreaHeight;
  };
  const Case cases[] = {
      {true, 120.5f, 16.2f, 320, 150, 85, 47, 200, 50},              // short line: lowered by 4
      {true, 200.0f, 30.0f, 320, 150, 85, 43, 200, 50},              // exactly the area: no growth
      {true, 200.6f, 16.0f, 320, 150, 85, 47, 210.6f, 50},           // wider: +120, area +10
      {false, 230.0f, 16.0f, 320, 150, 30, 47, 260, 50},             // without icon the area is 260
      {false, 261.9f, 16.0f, 321, 150, 30, 47, 271.9f, 50},          // truncated toward zero
      {true, 150.0f, 90.7f, 320, 190, 85, 43, 200, 95.7f},           // taller: +100, area +5
      {true, 2.0e12f, 3.0e12f, 1000000000, 1000000000, 85, 43, 2.0e12f + 10, 3.0e12f + 5},  // capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.MeasuredWidth << " x " << c.MeasuredHeight);
    MessageBoxGeometry box = InitialMessageBoxGeometry(c.Icon);
    GrowMessageBoxWidth(box, c.Icon, c.MeasuredWidth);
    GrowMessageBoxHeight(box, c.MeasuredHeight);
    LowerShortMessageBoxText(box, c.MeasuredHeight);
    EXPECT_EQ(box.Width, c.Width);
    EXPECT_EQ(box.Height, c.Height);
    EXPECT_FLOAT_EQ(box.TextArea.X, c.AreaX);
    EXPECT_FLOAT_EQ(box.TextArea.Y, c.AreaY);
    EXPECT_FLOAT_EQ(box.TextArea.Width, c.AreaWidth);
    EXPECT_FLOAT_EQ(box.TextArea.Height, c.AreaHeight);
  }
}

TEST(MessageBoxMetrics, CentringTruncatesTowardZero) {
  EXPECT_EQ(CentredMessageBoxOrigin(1024, 320), 352);
  EXPECT_EQ(CentredMessageBoxOrigin(1023, 320), 351);
  EXPECT_EQ(CentredMessageBoxOrigin(320, 321), 0);  // -0.5 becomes 0, not -1
  EXPECT_EQ(CentredMessageBoxOrigin(300, 321), -10);
}
