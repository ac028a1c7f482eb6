// The pixel size of a picture, read from its header without decoding it.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct PictureSize {
  std::uint64_t Width = 0;
  std::uint64_t Height = 0;
};

// The size a decoder gives a PNG, GIF, JPEG or BMP picture, as its header states it:
// PNG its IHDR, JPEG its first frame header (bytes between segments that are no marker
// are skipped, as the decoder skips them), BMP its info header (a bottom-up or
// top-down height alike), GIF the largest extent of its logical screen and of every
// frame that lies within the bytes. Nothing for other formats (an icon, a TIFF, a PNG inside
// an icon file) and for headers cut short.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// True when width x height is at most `maxPixels`.
bool PixelCountWithin(const PictureSize& size, std::uint64_t maxPixels);
