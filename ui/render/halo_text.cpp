/*
 * Draws text with a soft halo around it. Four copies of the text, offset by one and two pixels, go
 * onto a transparent bitmap two pixels larger than `rect`. That bitmap is scaled down to a third
 * into a second bitmap, and the small one is stretched back over `graphics` around `rect`, which
 * blurs the copies. Both bitmaps are released within the call, and nothing is drawn when either
 * cannot be made.
 */
#include "ui/render/halo_text.h"

#include <string>

#include "ui/engine/gdiplus_owners.h"
#include "ui/render/drawing_primitives.h"

namespace {

// A transparent 32-bit ARGB bitmap with a graphics on it; the graphics goes first.
struct ScratchBitmap {
  BitmapOwner Bitmap;
  // Members are destroyed in reverse order, so declaring Graphics after Bitmap releases the
  // graphics before its bitmap.
  GraphicsOwner Graphics;

  ScratchBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok) return;
    Bitmap.Reset(bitmap);
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) == Ok) Graphics.Reset(graphics);
  }
  explicit operator bool() const { return Bitmap && Graphics; }
};

}  // namespace

void DrawHaloText(const RectF& rect, GpGraphics* graphics, std::wstring_view text, GpStringFormat* format,
                  GpFont* font, ARGB colour) {
  // The extra two pixels hold the copies drawn at offsets up to 2. For example, a 100 x 20 rect
  // gives a 102 x 22 bitmap.
  const float width = rect.Width + 2;
  const float height = rect.Height + 2;

  // Four copies one pixel apart.
  ScratchBitmap copies(static_cast<int>(width), static_cast<int>(height));
  if (!copies) return;
  GdipSetSmoothingMode(copies.Graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(copies.Graphics, TextRenderingHintAntiAliasGridFit);
  const std::wstring copy(text);
  {
    const BrushOwner brush{draw::CreateSolidBrush(colour)};
    for (int x = 1; x <= 2; ++x) {
      for (int y = 1; y <= 2; ++y) {
        const GpRectF layout{static_cast<REAL>(x), static_cast<REAL>(y), width, height};
        GdipDrawString(copies.Graphics, copy.c_str(), static_cast<INT>(copy.size()), font, &layout, format, brush);
      }
    }
  }

  // Down to a third and back up: the scaling blurs the copies into a halo.
  const float smallWidth = width / 3;
  const float smallHeight = height / 3;
  // The sizes are truncated: 102 / 3 gives 34 and 22 / 3 gives 7. Below one pixel the bitmap is
  // empty and nothing is drawn.
  ScratchBitmap blurred(static_cast<int>(smallWidth), static_cast<int>(smallHeight));
  if (!blurred) return;
  GdipSetSmoothingMode(blurred.Graphics, SmoothingModeAntiAlias);
  GdipSetCompositingQuality(blurred.Graphics, CompositingQualityGammaCorrected);
  GdipSetInterpolationMode(blurred.Graphics, InterpolationModeHighQualityBilinear);
  GdipDrawImageRectRect(blurred.Graphics, copies.Bitmap, 0, 0, smallWidth, smallHeight, 0, 0, width, height,
                        UnitPixel, nullptr, nullptr, nullptr);

  // The bitmap's actual whole-pixel size is the source, not the fractional smallWidth and
  // smallHeight.
  UINT blurredWidth = 0;
  UINT blurredHeight = 0;
  GdipGetImageWidth(blurred.Bitmap, &blurredWidth);
  GdipGetImageHeight(blurred.Bitmap, &blurredHeight);
  GdipDrawImageRectRect(graphics, blurred.Bitmap, rect.X - 2, rect.Y - 2, rect.Width + 2, rect.Height + 3, 0, 0,
                        static_cast<REAL>(blurredWidth), static_cast<REAL>(blurredHeight), UnitPixel, nullptr,
                        nullptr, nullptr);
}
