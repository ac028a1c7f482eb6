// libFuzzer target for the picture header reader: any bytes, read through a view of
// libFuzzer's own buffer (a read past its end is caught by AddressSanitizer), give a size
// whose counts fit what the format can state, and a limit check that never overflows and
// never passes a picture without a side or of too many frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "ui/engine/picture_size.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* prefix, std::size_t length) {
  if (bytes.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(prefix[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<PictureSize> read = ReadPictureSize(bytes);
  if (!read) return 0;
  const bool gif = StartsWith(bytes, "GIF8", 4);
  const bool jpeg = StartsWith(bytes, "\xFF\xD8", 2);
  // A GIF's frames each take at least their 10-byte descriptor; only a JPEG has scans, each
  // at least a 4-byte segment.
  if (gif) Require(read->Frames <= size / 10);
  if (!gif) Require(read->Frames == 1);
  if (jpeg) Require(read->Scans <= size / 4);
  if (!jpeg) Require(read->Scans == 0);
  (void)PixelCountWithin(*read, 4096ull * 4096);
  // No budget of pixels lets a picture without a side, or of too many frames, through.
  if (read->Width == 0 || read->Height == 0 || read->Frames > kMaxPictureFrames) {
    Require(!PixelCountWithin(*read, ~0ull));
  }
  return 0;
}
