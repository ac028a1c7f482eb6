#include "ui/render/decoded_pixels.h"

#include <utility>

GpImage* KeepDecodedPixels(GdipImage& image) {
  const int width = image.Width();
  const int height = image.Height();
  GdipImage pixels;
  GpGraphics* created = nullptr;
  // Straight alpha, as the decoder gives a picture: a pixel read back (the theme colour's
  // sample) is the file's own, where premultiplied storage would round translucent ones.
  if (!image.GetHandle() || width <= 0 || height <= 0 ||
      !pixels.CreateFromPixels(width, height, 0, PixelFormat32bppARGB) ||
      GdipGetImageGraphicsContext(pixels.GetHandle(), &created) != Ok) {
    image.Dispose();
    return nullptr;
  }
  bool drawn = false;
  {
    const GraphicsOwner graphics{created};
    // Each pixel as it is, alpha too: copied, not blended over the empty bitmap, and not
    // filtered, as source and destination are the same size.
    GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    drawn = GdipDrawImageRectRectI(graphics, image.GetHandle(), 0, 0, width, height, 0, 0, width, height, UnitPixel,
                                   nullptr, nullptr, nullptr) == Ok;
  }
  if (!drawn) {
    image.Dispose();
    return nullptr;
  }
  image = std::move(pixels);
  return image.GetHandle();
}
