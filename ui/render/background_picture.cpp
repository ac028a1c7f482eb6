#include "ui/render/background_picture.h"

#include <algorithm>

#include "ui/engine/picture_size.h"
#include "ui/render/answering_decode.h"
#include "ui/render/decoded_pixels.h"

namespace {

// The decode itself, on whichever thread runs it: the picture is decoded, its decoded size
// and frames are checked again, and only its pixels are kept, so that the window's thread,
// which draws it, never decodes.
GpImage* DecodeToPixels(GdipImage& image, std::span<const std::uint8_t> bytes) {
  if (!image.LoadFromMemory(bytes)) return nullptr;
  const PictureSize size{.Width = static_cast<std::uint64_t>(image.Width()),
                            .Height = static_cast<std::uint64_t>(image.Height()),
                            .Frames = static_cast<std::uint64_t>(std::max(image.FrameCount(), 1))};
  if (!PixelCountWithin(size, kMaxBackgroundPixels)) {
    image.Dispose();
    return nullptr;
  }
  return KeepDecodedPixels(image);
}

}  // namespace

GpImage* LoadBackgroundPicture(GdipImage& image, std::span<const std::uint8_t> bytes, PictureDecode decode) {
  // Measured from the header: the decoder would take the memory before its size is known.
  // A picture whose size cannot be read so is not decoded to find it out.
  // Every frame counts (a GIF's are all decoded at load, and held until the pixels are
  // drawn), and so does every scan, which the decoder runs over the whole picture.
  if (const std::optional<PictureSize> size = ReadPictureSize(bytes);
      !size || !PixelCountWithin(*size, kMaxBackgroundPixels) || size->Scans > kMaxBackgroundScans) {
    image.Dispose();
    return nullptr;
  }
  // A large picture takes seconds to decode: on a thread of its own the window answers.
  return decode == PictureDecode::WhileAnswering ? DecodeWhileAnswering(image, bytes, DecodeToPixels)
                                                 : DecodeToPixels(image, bytes);
}
