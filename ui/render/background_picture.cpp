#include "ui/render/background_picture.h"

#include "ui/engine/picture_size.h"

GpImage* LoadBackgroundPicture(GdipImage& image, std::span<const std::uint8_t> bytes) {
  // Measured from the header: the decoder would take the memory before its size is known.
  // A picture whose size cannot be read so is not decoded to find it out.
  if (const std::optional<PictureSize> size = ReadPictureSize(bytes);
      !size || !PixelCountWithin(*size, kMaxBackgroundPixels)) {
    image.Dispose();
    return nullptr;
  }
  if (!image.LoadFromMemory(bytes)) return nullptr;
  const PictureSize decoded{static_cast<std::uint64_t>(image.Width()), static_cast<std::uint64_t>(image.Height())};
  if (!PixelCountWithin(decoded, kMaxBackgroundPixels)) image.Dispose();
  return image.GetHandle();
}
