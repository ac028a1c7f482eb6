#include "ui/render/background_picture.h"

#include <algorithm>

#include "ui/engine/picture_size.h"

GpImage* LoadBackgroundPicture(GdipImage& image, std::span<const std::uint8_t> bytes) {
  // Measured from the header: the decoder would take the memory before its size is known.
  // A picture whose size cannot be read so is not decoded to find it out.
  // Every frame counts (a GIF's are all decoded at load and kept), and so does every scan,
  // which the decoder runs over the whole picture.
  if (const std::optional<PictureSize> size = ReadPictureSize(bytes);
      !size || !PixelCountWithin(*size, kMaxBackgroundPixels) || size->Scans > kMaxBackgroundScans) {
    image.Dispose();
    return nullptr;
  }
  if (!image.LoadFromMemory(bytes)) return nullptr;
  const PictureSize decoded{.Width = static_cast<std::uint64_t>(image.Width()),
                            .Height = static_cast<std::uint64_t>(image.Height()),
                            .Frames = static_cast<std::uint64_t>(std::max(image.FrameCount(), 1))};
  if (!PixelCountWithin(decoded, kMaxBackgroundPixels)) image.Dispose();
  return image.GetHandle();
}
