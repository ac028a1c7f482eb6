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
// PNG its IHDR, JPEG its first frame header, BMP its info header (a bottom-up or
// top-down height alike), GIF the largest extent of its logical screen and of every
// frame that lies within the bytes. Nothing for other formats and for headers cut short.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// True when width x height is at most `maxPixels`.
bool PixelCountWithin(const PictureSize& size, std::uint64_t maxPixels);
