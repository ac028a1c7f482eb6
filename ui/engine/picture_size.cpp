#include "ui/engine/picture_size.h"

#include <algorithm>
#include <cstddef>

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t BigEndian16(Bytes b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }
std::uint32_t BigEndian32(Bytes b, std::size_t at) { return (BigEndian16(b, at) << 16) | BigEndian16(b, at + 2); }
std::uint32_t LittleEndian16(Bytes b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t LittleEndian32(Bytes b, std::size_t at) {
  return LittleEndian16(b, at) | (LittleEndian16(b, at + 2) << 16);
}

bool StartsWith(Bytes b, std::initializer_list<std::uint8_t> prefix) {
  return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

// The magnitude of a signed 32-bit field: a BMP's height is negative for top-down rows.
std::uint64_t Magnitude(std::uint32_t field) {
  const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(field));
  return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

std::optional<PictureSize> PngSize(Bytes b) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  return PictureSize{BigEndian32(b, 16), BigEndian32(b, 20)};
}

bool IsFrameHeader(std::uint8_t marker) {
  // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The offset of the marker that ends the entropy-coded bytes starting at `at` (its 0xFF),
// or the end of the bytes: stuffed 0xFF 0x00 pairs and restart markers belong to the scan.
std::size_t SkipEntropyCoded(Bytes b, std::size_t at) {
  for (;;) {
    while (at < b.size() && b[at] != 0xFF) ++at;
    std::size_t next = at;
    while (next < b.size() && b[next] == 0xFF) ++next;
    if (next >= b.size()) return b.size();
    if (b[next] != 0x00 && !IsRestart(b[next])) return next - 1;
    at = next + 1;
  }
}

std::optional<PictureSize> JpegSize(Bytes b) {
  std::optional<PictureSize> size;
  std::uint64_t scans = 0;
  std::size_t at = 2;
  for (;;) {
    // As the decoder finds its next marker: bytes up to a 0xFF are stray and skipped, fill
    // bytes 0xFF repeat, and 0xFF 0x00 is stuffed data, no marker.
    while (at < b.size() && b[at] != 0xFF) ++at;
    while (at < b.size() && b[at] == 0xFF) ++at;
    if (at >= b.size()) break;
    const std::uint8_t marker = b[at++];
    if (marker == 0x00) continue;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no segment follows
    if (marker == 0xD9 || at + 2 > b.size()) break;  // the end of the image, or of the bytes
    const std::uint32_t length = BigEndian16(b, at);
    if (length < 2) break;
    if (marker == 0xDA) {
      // A scan before the frame header is no picture; each later one is decoded in turn.
      if (!size) return std::nullopt;
      ++scans;
      at = SkipEntropyCoded(b, at + length);
      continue;
    }
    if (IsFrameHeader(marker) && !size) {
      // Length, precision, height, width.
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      size = PictureSize{.Width = BigEndian16(b, at + 5), .Height = BigEndian16(b, at + 3)};
    }
    at += length;
  }
  if (size) size->Scans = scans;
  return size;
}

// Skips a run of GIF data sub-blocks starting at `at`; the offset after its terminator,
// or past the end when the bytes end first.
std::size_t SkipSubBlocks(Bytes b, std::size_t at) {
  while (at < b.size() && b[at] != 0) at += std::size_t{b[at]} + 1;
  return at + 1;
}

std::size_t ColourTableSize(std::uint8_t flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

std::optional<PictureSize> GifSize(Bytes b) {
  if (b.size() < 13) return std::nullopt;
  PictureSize size{.Width = LittleEndian16(b, 6), .Height = LittleEndian16(b, 8), .Frames = 0};
  std::size_t at = 13 + ColourTableSize(b[10]);
  while (at < b.size()) {
    const std::uint8_t block = b[at];
    if (block == 0x2C) {  // image descriptor: left, top, width, height, flags
      if (at + 10 > b.size()) break;
      ++size.Frames;
      size.Width = std::max<std::uint64_t>(size.Width, LittleEndian16(b, at + 1) + LittleEndian16(b, at + 5));
      size.Height = std::max<std::uint64_t>(size.Height, LittleEndian16(b, at + 3) + LittleEndian16(b, at + 7));
      // Local colour table, LZW code size, image data.
      at = SkipSubBlocks(b, at + 10 + ColourTableSize(b[at + 9]) + 1);
    } else if (block == 0x21) {  // extension: label, sub-blocks
      at = SkipSubBlocks(b, at + 2);
    } else {
      break;  // the trailer, or bytes no decoder reads on from
    }
  }
  return size;
}

std::optional<PictureSize> BmpSize(Bytes b) {
  if (b.size() < 18) return std::nullopt;
  const std::uint32_t headerSize = LittleEndian32(b, 14);
  if (headerSize == 12) {  // the old core header: 16-bit width and height
    if (b.size() < 22) return std::nullopt;
    return PictureSize{LittleEndian16(b, 18), LittleEndian16(b, 20)};
  }
  if (headerSize < 16 || b.size() < 26) return std::nullopt;
  // Only the height's sign means something (top-down rows); a negative width is no picture.
  if (static_cast<std::int32_t>(LittleEndian32(b, 18)) < 0) return std::nullopt;
  return PictureSize{LittleEndian32(b, 18), Magnitude(LittleEndian32(b, 22))};
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(Bytes bytes) {
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PngSize(bytes);
  if (StartsWith(bytes, {0xFF, 0xD8})) return JpegSize(bytes);
  if (StartsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
    return GifSize(bytes);
  if (StartsWith(bytes, {'B', 'M'})) return BmpSize(bytes);
  return std::nullopt;
}

bool PixelCountWithin(const PictureSize& size, std::uint64_t maxPixels) {
  // A width or a height of 0 is no picture, however many frames it claims.
  if (size.Width == 0 || size.Height == 0 || size.Frames > kMaxPictureFrames) return false;
  if (size.Frames == 0) return true;
  if (size.Width > maxPixels || size.Height > maxPixels / size.Width) return false;
  const std::uint64_t frameArea = size.Width * size.Height;
  return size.Frames <= maxPixels / frameArea;
}
