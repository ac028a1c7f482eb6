// The fixed numbers of the message box: its button sets, the icon cells of its sprite, its
// starting size, its text area and how it grows for a long text. Platform-independent.
#pragma once

#include <span>

#include "ui/model/geometry.h"

// One button of a set: its caption (GBK) and the result code it returns.
struct MessageBoxButtonSpec {
  const char* Caption;
  int Code;
};

// The buttons of a set (the system's MB_OK 0 .. MB_RETRYCANCEL 5), button 1 (the rightmost)
// first; none for any other value. Result codes are the system's button ids minus one.
std::span<const MessageBoxButtonSpec> MessageBoxButtonSet(int buttonSet);

// Left edge of the 40 x 40 sprite cell of an icon kind (the system's icon flags; 128 the
// tick; any other non-zero value the red cross); -1 for 0, which draws no icon.
int MessageBoxIconCell(int iconKind);

inline constexpr int kMessageBoxWidth = 320;
inline constexpr int kMessageBoxHeight = 150;
inline constexpr int kMessageBoxIconSize = 40;
inline constexpr int kMessageBoxButtonWidth = 70;
inline constexpr int kMessageBoxButtonHeight = 24;

struct MessageBoxGeometry {
  int Width;
  int Height;
  RectF TextArea;
};

// 320 x 150 with the text area beside the icon, or from the left margin without one.
MessageBoxGeometry InitialMessageBoxGeometry(bool hasIcon);

// The box grows to a text wider than its text area: width = measured width + the margins
// across; the area becomes measured width + 10 wide. True when it grew.
bool GrowMessageBoxWidth(MessageBoxGeometry& box, bool hasIcon, float measuredWidth);
// Likewise down: height = measured height + 100; the area becomes measured height + 5 high.
bool GrowMessageBoxHeight(MessageBoxGeometry& box, float measuredHeight);
// A text lower than 30 pixels sits 4 pixels further down.
void LowerShortMessageBoxText(MessageBoxGeometry& box, float measuredHeight);

// Top-left corner of a window of `size` centred on a screen of `screen` (truncated).
int CentredMessageBoxOrigin(int screen, int size);

// Where a new box puts button n (1 rightmost .. 3) and where a resized box moves it.
int MessageBoxButtonX(int width, int button);
int MessageBoxLaidOutButtonX(int width, int button);
int MessageBoxButtonY(int height);
