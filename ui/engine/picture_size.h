// The pixel size of a picture, read from its header without decoding it.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct PictureSize {
  std::uint64_t Width = 0;
  std::uint64_t Height = 0;
  // The pictures decoding makes, each of Width x Height: a GIF's frames (a decoder reads
  // every frame at load and keeps them all), 1 for any other format.
  std::uint64_t Frames = 1;
  // The scans of a JPEG, each of which the decoder runs over the whole picture (a
  // progressive one has about ten); 0 for other formats.
  std::uint64_t Scans = 0;
};

// The size a decoder gives a PNG, GIF, JPEG or BMP picture, as its header states it:
// PNG its IHDR, JPEG its first frame header (bytes between segments that are no marker
// are skipped, as the decoder skips them), BMP its info header (a bottom-up or
// top-down height alike), GIF the largest extent of its logical screen and of every
// frame that lies within the bytes. It also counts a GIF's frames and a JPEG's scans (up to
// the end of the image or of the bytes). Nothing for other formats (an icon, a TIFF, a PNG
// inside an icon file), for a BMP of negative width and for headers cut short.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// The most frames a picture may have. A decoder has work of its own for every frame, whatever
// its size, so frames of one pixel each are not free: a million of them keep it busy for
// minutes. Real animated pictures have at most a few thousand.
inline constexpr std::uint64_t kMaxPictureFrames = 4096;

// True when the picture has a width and a height, at most kMaxPictureFrames frames, and the
// pixels decoding may make, frames x width x height, are at most `maxPixels`. A picture of
// no frames (nothing to decode) passes.
bool PixelCountWithin(const PictureSize& size, std::uint64_t maxPixels);
