/*
 * Builds GDI+ image attributes that fade a picture, and draws all or part of an image scaled into
 * a rectangle through such attributes. DrawPicture takes the picture's full size as the source and
 * passes it to DrawPicturePart.
 */
#include "ui/render/picture_draw.h"

#include <algorithm>

ImageAttributesOwner CreateOpacityAttributes(int alpha) {
  GpImageAttributes* created = nullptr;
  if (GdipCreateImageAttributes(&created) != Ok) return {};
  ImageAttributesOwner attributes{created};
  ColorMatrix matrix{};
  // The identity matrix leaves every channel as it is, and then only the alpha-to-alpha entry is
  // scaled: alpha 128 gives 128 / 255 ≈ 0.502, about halving each pixel's opacity.
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f;
  if (GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                        ColorMatrixFlagsDefault) != Ok) {
    return {};
  }
  return attributes;
}

void DrawPicturePart(GpGraphics* graphics, GpImage* image, const RectF& destination, const RectF& source,
                     GpImageAttributes* attributes) {
  if (!image) return;
  GdipDrawImageRectRect(graphics, image, destination.X, destination.Y, destination.Width, destination.Height,
                        source.X, source.Y, source.Width, source.Height, UnitPixel, attributes, nullptr, nullptr);
}

void DrawPicture(GpGraphics* graphics, const GdipImage& picture, const RectF& destination,
                 GpImageAttributes* attributes) {
  const RectF whole = MakeRectF(0, 0, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
  DrawPicturePart(graphics, picture.GetHandle(), destination, whole, attributes);
}
