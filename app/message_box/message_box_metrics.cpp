/*
 * Fixes the message box's numbers: button sets with their captions and result codes, an icon
 * kind's sprite cell, the starting size and text area, how box and area grow for measured text,
 * and the button positions. A MessageBoxGeometry from InitialMessageBoxGeometry is changed in
 * place by the grow and lower helpers, and its final width and height then place the buttons.
 */
#include "app/message_box/message_box_metrics.h"

namespace {

constexpr int kTextLeftWithIcon = 85;
constexpr int kTextLeftWithoutIcon = 30;
constexpr int kTextTop = 43;
constexpr int kMarginAcrossWithIcon = 120;
constexpr int kMarginAcrossWithoutIcon = 60;
constexpr int kMarginDown = 100;

constexpr MessageBoxButtonSpec kOk[] = {{"确认", 0}};
constexpr MessageBoxButtonSpec kOkCancel[] = {{"取消", 1}, {"确认", 0}};
constexpr MessageBoxButtonSpec kAbortRetryIgnore[] = {{"放弃", 2}, {"重试", 3}, {"忽略", 4}};
constexpr MessageBoxButtonSpec kYesNoCancel[] = {{"取消", 1}, {"否", 6}, {"是", 5}};
constexpr MessageBoxButtonSpec kYesNo[] = {{"否", 6}, {"是", 5}};
constexpr MessageBoxButtonSpec kRetryCancel[] = {{"取消", 1}, {"重试", 3}};

// Both margins are part of the box width beyond the text area: with an icon the first text area is
// 320 - 120 = 200 wide, without one 260.
int MarginAcross(bool hasIcon) { return hasIcon ? kMarginAcrossWithIcon : kMarginAcrossWithoutIcon; }

// Truncation toward zero that stays defined for any measurement (the window system caps
// the size anyway).
int TruncateSize(float value) {
  // Zero, negatives and NaN all fail the test and give 0.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0e9f) return 1000000000;
  return static_cast<int>(value);
}

}  // namespace

// Any value outside 0 to 5 gives an empty span, so no buttons.
std::span<const MessageBoxButtonSpec> MessageBoxButtonSet(int buttonSet) {
  switch (buttonSet) {
    case 0:
      return kOk;
    case 1:
      return kOkCancel;
    case 2:
      return kAbortRetryIgnore;
    case 3:
      return kYesNoCancel;
    case 4:
      return kYesNo;
    case 5:
      return kRetryCancel;
    default:
      return {};
  }
}

// The result is a left edge, not an index: 48 gives 40, the second 40-pixel cell.
int MessageBoxIconCell(int iconKind) {
  switch (iconKind) {
    case 0:
      return -1;
    case 48:
      return 40;
    case 32:
      return 80;
    case 64:
      return 120;
    case 128:
      return 160;
    default:  // 16, the error, and every kind without a picture of its own
      return 0;
  }
}

MessageBoxGeometry InitialMessageBoxGeometry(bool hasIcon) {
  const int left = hasIcon ? kTextLeftWithIcon : kTextLeftWithoutIcon;
  return {kMessageBoxWidth, kMessageBoxHeight,
          MakeRectF(static_cast<float>(left), static_cast<float>(kTextTop),
                    static_cast<float>(kMessageBoxWidth - MarginAcross(hasIcon)),
                    static_cast<float>(kMessageBoxHeight - kMarginDown))};
}

bool GrowMessageBoxWidth(MessageBoxGeometry& box, bool hasIcon, float measuredWidth) {
  if (!(measuredWidth > box.TextArea.Width)) return false;
  // With an icon and a measured width of 250 against an area of 200, the box becomes 370 wide and
  // the area 260.
  box.Width = TruncateSize(measuredWidth + static_cast<float>(MarginAcross(hasIcon)));
  box.TextArea.Width = measuredWidth + 10.0f;
  return true;
}

bool GrowMessageBoxHeight(MessageBoxGeometry& box, float measuredHeight) {
  if (!(measuredHeight > box.TextArea.Height)) return false;
  // A measured height of 80 against the first area's 50 makes the box 180 high and the area 85.
  box.Height = TruncateSize(measuredHeight + static_cast<float>(kMarginDown));
  box.TextArea.Height = measuredHeight + 5.0f;
  return true;
}

void LowerShortMessageBoxText(MessageBoxGeometry& box, float measuredHeight) {
  if (measuredHeight < 30.0f) box.TextArea.Y += 4.0f;
}

int CentredMessageBoxOrigin(int screen, int size) { return (screen - size) / 2; }

// At width 320, button 1 starts at 237 and button 2 at 162, 75 apart.
int MessageBoxButtonX(int width, int button) { return width - 83 - 75 * (button - 1); }

// Resized boxes space buttons 80 apart: width 320 gives 235 and 155.
int MessageBoxLaidOutButtonX(int width, int button) { return width - 85 - 80 * (button - 1); }

int MessageBoxButtonY(int height) { return height - 36; }
