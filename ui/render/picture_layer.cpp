/*
 * Draws a window's picture clipped to a rectangle, with rounded corners when a corner size is
 * given, replacing any earlier clip and resetting it afterwards. Stretch and blend choose among a
 * stretched draw, a natural-size draw at the top-left, and a blended draw. The blended draw
 * composes the picture and two gradient bands on a solid canvas, then draws that canvas once.
 */
#include "ui/render/picture_layer.h"

#include "ui/engine/gdiplus_owners.h"
#include "ui/render/background_layout.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/picture_draw.h"

namespace {

// The picture at natural size on `colour`, its last rows and columns fading into it, built
// in a temporary bitmap of the size of `rect` that is then drawn into `rect`.
void DrawBlendedPicture(GpGraphics* graphics, const GdipImage& picture, const RectF& rect, ARGB colour,
                        GpImageAttributes* attributes) {
  const int width = static_cast<int>(rect.Width);
  const int height = static_cast<int>(rect.Height);
  // A rectangle under one pixel wide or high after truncation makes no canvas, and nothing is
  // drawn.
  if (width <= 0 || height <= 0) return;
  GdipImage canvas;
  if (!canvas.CreateFromPixels(width, height)) return;
  {
    GpGraphics* created = nullptr;
    if (GdipGetImageGraphicsContext(canvas.GetHandle(), &created) != Ok) return;
    const GraphicsOwner canvasGraphics{created};
    const int pw = picture.Width();
    const int ph = picture.Height();
    const int bandWidth = EdgeBandSize(pw);
    const int bandHeight = EdgeBandSize(ph);
    const ARGB clear = WithAlpha(colour, 0);
    const ARGB solid = WithAlpha(colour, 255);
    // Clearing to the opaque colour fills every part of the canvas the picture does not cover.
    GdipGraphicsClear(canvasGraphics, solid);
    DrawPicture(canvasGraphics, picture, MakeRectF(0, 0, static_cast<float>(pw), static_cast<float>(ph)));
    // The band starts bandHeight rows above the picture's bottom and is one row taller, going from
    // clear to solid: with ph 100 and a band of 10 it spans y 90 to 101.
    draw::FillGradientRect(canvasGraphics,
                           MakeRectF(0, static_cast<float>(ph - bandHeight), static_cast<float>(pw),
                                     static_cast<float>(bandHeight + 1)),
                           clear, solid, draw::GradientVertical);
    // The same fade for the right columns, going from clear to solid left to right.
    draw::FillGradientRect(canvasGraphics,
                           MakeRectF(static_cast<float>(pw - bandWidth), 0, static_cast<float>(bandWidth + 1),
                                     static_cast<float>(ph)),
                           clear, solid, draw::GradientHorizontal);
  }  // the canvas graphics goes before the canvas is drawn
  DrawPicturePart(graphics, canvas.GetHandle(), rect,
                  MakeRectF(0, 0, static_cast<float>(width), static_cast<float>(height)), attributes);
}

}  // namespace

void DrawPictureLayer(GpGraphics* graphics, const GdipImage& picture, const RectF& rect, int clipCornerSize,
                      ARGB colour, int stretch, GpImageAttributes* attributes, int blend) {
  if (!picture.GetHandle()) return;
  // When no path is built the owner is empty, and the plain rectangle clip below is used instead.
  const PathOwner clip = clipCornerSize != 0 ? draw::BuildClipRoundRectPath(rect, clipCornerSize) : PathOwner{};
  if (clip) {
    draw::SetClipPath(graphics, clip, CombineModeReplace);
  } else {
    draw::SetClipRect(graphics, rect, CombineModeReplace);
  }
  // Stretch 1 takes precedence, so blend only matters for a natural-size picture.
  if (stretch == 1) {
    DrawPicture(graphics, picture, rect, attributes);
  } else if (blend != 0) {
    DrawBlendedPicture(graphics, picture, rect, colour, attributes);
  } else {
    DrawPicture(graphics, picture,
                MakeRectF(rect.X, rect.Y, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())),
                attributes);
  }
  draw::ResetClip(graphics);
}
