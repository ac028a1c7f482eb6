#include "ui/controls/caption_glyph.h"

#include <cmath>

#include "ui/engine/gdiplus_owners.h"
#include "ui/model/window_state.h"
#include "ui/render/drawing_primitives.h"

namespace {

// Glyphs are drawn in a square of this size centred in the button.
constexpr float kGlyphSize = 9.0f;
constexpr float kFocusInset = 2.0f;

// Lines of a glyph, relative to the top-left corner of its square.
class GlyphPen {
 public:
  GlyphPen(GpGraphics* graphics, float left, float top, ARGB colour)
      : graphics_(graphics), left_(left), top_(top), colour_(colour) {}
  void Line(float x1, float y1, float x2, float y2) const {
    draw::DrawLine(graphics_, colour_, left_ + x1, top_ + y1, left_ + x2, top_ + y2);
  }
  void Box(float x, float y, float width, float height) const {
    draw::DrawOutline(graphics_, MakeRectF(left_ + x, top_ + y, width, height), colour_);
  }
  void Ring(float x, float y, float size) const {
    const PenOwner pen{draw::CreatePen(colour_, 1.0f)};
    if (pen) GdipDrawEllipse(graphics_, pen, left_ + x, top_ + y, size, size);
  }

 private:
  GpGraphics* graphics_;
  float left_;
  float top_;
  ARGB colour_;
};

void DrawGlyph(const GlyphPen& pen, int type, bool zoomed) {
  const float e = kGlyphSize - 1;  // the far column and row of the square
  switch (type) {
    case CaptionClose:
      pen.Line(0, 0, e, e);
      pen.Line(0, e, e, 0);
      break;
    case CaptionMaximise:
      if (zoomed) {  // restore: two windows, the back one peeking out top right
        pen.Line(2, 0, e, 0);
        pen.Line(e, 0, e, e - 2);
        pen.Box(0, 2, kGlyphSize - 2, kGlyphSize - 2);
        pen.Line(0, 3, e - 2, 3);
      } else {
        pen.Box(0, 0, kGlyphSize, kGlyphSize);
        pen.Line(0, 1, e, 1);
      }
      break;
    case CaptionMinimise:
      pen.Line(0, e - 1, e, e - 1);
      pen.Line(0, e, e, e);
      break;
    case CaptionMenu:
      for (float y : {1.0f, 4.0f, 7.0f}) pen.Line(0, y, e, y);
      break;
    case CaptionSkin:  // a picture: a frame with a hill in it
      pen.Box(0, 0, kGlyphSize, kGlyphSize);
      pen.Line(1, e - 1, 4, 3);
      pen.Line(4, 3, e - 1, e - 1);
      break;
    case CaptionChat:  // a speech balloon
      pen.Box(0, 0, kGlyphSize, kGlyphSize - 2);
      pen.Line(2, e - 2, 2, e);
      pen.Line(2, e, 4, e - 2);
      break;
    case CaptionSettings:  // a wheel
      pen.Ring(0, 0, e);
      pen.Ring(3, 3, e - 6);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawCaptionGlyph(GpGraphics* graphics, const RectF& bounds, int type, CaptionLook look, bool zoomed,
                      bool disabled, bool focused, const HighContrastColours& colours) {
  const bool lit = !disabled && look != CaptionLook::Normal;
  if (lit) draw::FillRect(graphics, bounds, SystemColourArgb(colours.Highlight));
  const ARGB ink = SystemColourArgb(disabled ? colours.GrayText : lit ? colours.HighlightText : colours.WindowText);
  // Whole pixels: the straight lines of the glyph fall on pixel rows and columns.
  const float left = std::floor(bounds.X + (bounds.Width - kGlyphSize) / 2);
  const float top = std::floor(bounds.Y + (bounds.Height - kGlyphSize) / 2);
  DrawGlyph(GlyphPen(graphics, left, top, ink), type, zoomed);
  if (!focused) return;
  RectF focus = bounds;
  AdjustRect(kFocusInset, kFocusInset, -2 * kFocusInset, -2 * kFocusInset, focus);
  draw::DrawOutline(graphics, focus, ink);
}
