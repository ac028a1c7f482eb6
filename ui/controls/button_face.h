// The look of a push button: a translucent glass face with a vertical gradient, a
// two-line border (rounded or square) and a centred caption whose "&" marks an
// underlined access key.
#pragma once

#include <string_view>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"

// The looks of a button, one per drawing.
enum ButtonState : int {
  ButtonDisabled = -1,
  ButtonNormal = 0,
  ButtonHover = 1,
  ButtonPressed = 2,
  ButtonFocused = 3,
};

// The five colours of a face, in drawing order.
struct ButtonFaceColours {
  ARGB Fill;
  ARGB GradientTop;
  ARGB GradientBottom;
  ARGB OuterLine;
  ARGB InnerLine;
};

// The colours of `state`; a value outside the five states gets the normal look.
ButtonFaceColours ButtonColoursOf(int state);

// The caption colour of a disabled button, whatever its own colour is: black alpha 90.
ARGB DisabledCaptionColour();

// Draws the face of a button filling `outer` and its caption. The fill and gradient are
// clipped to the rounded inner shape when `rounded` is non-zero; the outlines are not.
// The pressed look moves the caption one pixel right and down. Only what the clip of
// `graphics` lets through is worked for: a small clip costs little.
// In high contrast the face is square and drawn in system colours only (button face and
// text; highlight and its text under the mouse and pressed; grey text when disabled), with
// no text effect; `focused` then adds a solid one-pixel rectangle in the text colour inside
// the face, whatever the look.
void DrawButtonFace(GpGraphics* graphics, const RectF& outer, std::string_view caption, ARGB textColour, GpFont* font,
                    int textEffect, int rounded, int state, bool focused = false);
