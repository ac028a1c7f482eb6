#include "ui/controls/button_face.h"

#include <cstdint>

#include "ui/engine/display_preferences.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/text_drawing.h"

namespace {

// Colours are 0x00BBGGRR with their alphas, in the order fill, gradient top, gradient
// bottom, outer line, inner line; one row per state from disabled (-1) to focused (3).
constexpr int kStateCount = 5;
constexpr int kColoursPerState = 5;

constexpr std::uint32_t kFaceColours[kStateCount][kColoursPerState] = {
    {0x606060, 0x000000, 0x000000, 0x000000, 0xFFFFFF},  // disabled
    {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF},  // normal
    {0xFFFFFF, 0xFFFFFF, 0xFF8800, 0xC06000, 0xFFFFFF},  // hover
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF},  // pressed
    {0xFFFFFF, 0xFFFFFF, 0xFF8800, 0xC06000, 0xFFFFFF},  // focused
};
constexpr int kFaceAlphas[kStateCount][kColoursPerState] = {
    {60, 0, 0, 50, 40},        // disabled
    {170, 180, 60, 80, 60},    // normal
    {170, 180, 110, 110, 30},  // hover
    {170, 60, 0, 80, 60},      // pressed
    {170, 180, 90, 110, 60},   // focused
};

// The clip of a rounded face and the corners of its two outlines.
constexpr int kClipCornerSize = 3;
constexpr float kOuterCornerSize = 7.0f;
constexpr float kInnerCornerSize = 6.0f;

// Where the focus rectangle of a high-contrast face lies: this far inside the face.
constexpr float kFocusInset = 3.0f;

void DrawHighContrastFace(GpGraphics* graphics, const RectF& outer, std::string_view caption, GpFont* font, int state,
                          bool focused, const HighContrastColours& colours) {
  const bool lit = state == ButtonHover || state == ButtonPressed;
  const ARGB face = SystemColourArgb(lit ? colours.Highlight : colours.ButtonFace);
  const ARGB text = SystemColourArgb(state == ButtonDisabled ? colours.GrayText
                                     : lit                  ? colours.HighlightText
                                                            : colours.ButtonText);
  const RectF changing = draw::ClipBounds(graphics);
  draw::FillRect(graphics, outer, face, changing);
  if (!draw::OutlineMisses(outer, 0, 1, changing)) draw::DrawOutline(graphics, outer, text);
  RectF textRect = outer;
  AdjustRect(1, 1, -2, -2, textRect);
  if (state == ButtonPressed) AdjustRect(1, 1, 0, 0, textRect);
  DrawTextInRect(textRect, graphics, caption, font, text, AlignCentreCentred, StringTrimmingEllipsisCharacter,
                 HotkeyPrefixShow, StringFormatFlagsNoWrap, TextEffectNone, std::nullopt, changing);
  if (!focused) return;
  RectF focus = outer;
  AdjustRect(kFocusInset, kFocusInset, -2 * kFocusInset, -2 * kFocusInset, focus);
  if (!draw::OutlineMisses(focus, 0, 1, changing)) draw::DrawOutline(graphics, focus, text);
}

}  // namespace

ButtonFaceColours ButtonColoursOf(int state) {
  if (state < ButtonDisabled || state > ButtonFocused) state = ButtonNormal;
  const int row = state - ButtonDisabled;
  const auto colour = [row](int i) { return ColourToArgb(kFaceColours[row][i], kFaceAlphas[row][i]); };
  return {colour(0), colour(1), colour(2), colour(3), colour(4)};
}

ARGB DisabledCaptionColour() { return ColourToArgb(0x000000, 90); }

void DrawButtonFace(GpGraphics* graphics, const RectF& outer, std::string_view caption, ARGB textColour, GpFont* font,
                    int textEffect, int rounded, int state, bool focused) {
  if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
    DrawHighContrastFace(graphics, outer, caption, font, state, focused, preferences.Colours);
    return;
  }
  RectF inner = outer;
  AdjustRect(1, 1, -2, -2, inner);
  RectF textRect = inner;

  // Only what the painter's clip lets through can change (a small rectangle being redrawn,
  // say): the fills are cut down to it, and outlines and caption it misses are not drawn.
  const RectF changing = draw::ClipBounds(graphics);

  // The face is clipped to its rounded inner shape within whatever clip the painter set
  // (the rectangle being redrawn), and that clip is given back afterwards.
  RegionOwner painterClip;
  if (rounded) {
    const PathOwner clip = draw::BuildClipRoundRectPath(inner, kClipCornerSize);
    GpRegion* saved = nullptr;
    if (clip && GdipCreateRegion(&saved) == Ok) {
      painterClip.Reset(saved);
      if (GdipGetClip(graphics, painterClip) == Ok) draw::SetClipPath(graphics, clip, CombineModeIntersect);
    }
  }

  const ARGB captionColour = state == ButtonDisabled ? DisabledCaptionColour() : textColour;
  const ButtonFaceColours colours = ButtonColoursOf(state);
  // Pressed: the caption sinks one pixel right and down.
  if (state == ButtonPressed) AdjustRect(1, 1, 0, 0, textRect);

  // The gradient's brush spans the whole face however little of it is filled.
  draw::FillRect(graphics, outer, colours.Fill, changing);
  draw::FillGradientRect(graphics, outer, colours.GradientTop, colours.GradientBottom, draw::GradientVertical,
                         changing);

  if (rounded) {
    if (painterClip) GdipSetClipRegion(graphics, painterClip, CombineModeReplace);
    if (!draw::OutlineMisses(outer, kOuterCornerSize, 1, changing)) {
      draw::DrawRoundRect(graphics, outer, kOuterCornerSize, std::nullopt, colours.OuterLine);
    }
    if (!draw::OutlineMisses(inner, kInnerCornerSize, 1, changing)) {
      draw::DrawRoundRect(graphics, inner, kInnerCornerSize, std::nullopt, colours.InnerLine);
    }
  } else {
    if (!draw::OutlineMisses(outer, 0, 1, changing)) draw::DrawOutline(graphics, outer, colours.OuterLine);
    if (!draw::OutlineMisses(inner, 0, 1, changing)) draw::DrawOutline(graphics, inner, colours.InnerLine);
  }

  DrawTextInRect(textRect, graphics, caption, font, captionColour, AlignCentreCentred, StringTrimmingEllipsisCharacter,
                 HotkeyPrefixShow, StringFormatFlagsNoWrap, textEffect, std::nullopt, changing);
}
