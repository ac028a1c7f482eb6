#include "ui/engine/picture_size.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& b, std::initializer_list<std::uint8_t> more) { b.insert(b.end(), more); }
void Big32(Bytes& b, std::uint32_t v) {
  Append(b, {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}
void Little16(Bytes& b, std::uint32_t v) { Append(b, {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void Little32(Bytes& b, std::uint32_t v) {
  Little16(b, v & 0xFFFF);
  Little16(b, v >> 16);
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Big32(b, width);
  Big32(b, height);
  Append(b, {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, methods, CRC
  return b;
}

// Start of image, an APP0 segment and a DHT segment before the frame header `marker`.
Bytes Jpeg(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC4, 0, 3, 0};
  Append(b, {0xFF, marker, 0, 11, 8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
             std::uint8_t(width), 1, 1, 0x11, 0});
  Append(b, {0xFF, 0xDA, 0, 2, 0xFF, 0xD9});
  return b;
}

// Jpeg(marker, ...) with `scans` start-of-scan segments, each followed by entropy-coded bytes
// that hold a stuffed 0xFF 0x00 and a restart marker, as real scan data does.
Bytes JpegOfScans(std::uint32_t width, std::uint32_t height, std::size_t scans) {
  Bytes b = Jpeg(0xC2, width, height);
  b.resize(b.size() - 6);  // without its one scan and the end of image
  for (std::size_t i = 0; i < scans; ++i) {
    Append(b, {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0, 0x10});
    Append(b, {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56});
  }
  Append(b, {0xFF, 0xD9});
  return b;
}

// A screen, then frames {left, top, width, height}, each after a graphic control extension.
Bytes Gif(std::uint32_t width, std::uint32_t height, std::initializer_list<std::array<std::uint32_t, 4>> frames,
          bool globalTable = true) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Little16(b, width);
  Little16(b, height);
  Append(b, {std::uint8_t(globalTable ? 0x81 : 0), 0, 0});
  if (globalTable) b.insert(b.end(), 12, 0);  // 4 colours
  for (const auto& f : frames) {
    Append(b, {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
    Append(b, {0x2C});
    for (std::uint32_t v : f) Little16(b, v);
    Append(b, {0x80});  // a local table of 2 colours
    b.insert(b.end(), 6, 0);
    Append(b, {2, 3, 1, 2, 3, 1, 9, 0});  // code size, two data sub-blocks, terminator
  }
  Append(b, {0x3B});
  return b;
}

Bytes Bmp(std::uint32_t headerSize, std::int64_t width, std::int64_t height) {
  Bytes b = {'B', 'M'};
  b.insert(b.end(), 12, 0);
  Little32(b, headerSize);
  if (headerSize == 12) {
    Little16(b, std::uint32_t(width));
    Little16(b, std::uint32_t(height));
  } else {
    Little32(b, std::uint32_t(width));
    Little32(b, std::uint32_t(height));
  }
  b.insert(b.end(), 16, 0);
  return b;
}

struct SizeCase {
  const char* Name;
  Bytes Picture;
  std::optional<PictureSize> Size;
};

PictureSize Frames(std::uint64_t width, std::uint64_t height, std::uint64_t frames) {
  return {.Width = width, .Height = height, .Frames = frames};
}
PictureSize Scans(std::uint64_t width, std::uint64_t height, std::uint64_t scans) {
  return {.Width = width, .Height = height, .Scans = scans};
}

std::vector<SizeCase> Cases() {
  return {
      {"Png", Png(16000, 16000), PictureSize{16000, 16000}},
      {"PngWide", Png(0x7FFFFFFF, 1), PictureSize{0x7FFFFFFF, 1}},
      {"PngWithoutIhdr",
       [] {
         Bytes b = Png(5, 5);
         b[12] = 'X';
         return b;
       }(),
       std::nullopt},
      {"JpegBaseline", Jpeg(0xC0, 317, 230), Scans(317, 230, 1)},
      {"JpegProgressive", Jpeg(0xC2, 65535, 65535), Scans(65535, 65535, 1)},
      {"JpegWithoutFrameHeader", Jpeg(0xC4, 3, 4), std::nullopt},
      // Bytes between segments that are no marker, which the decoder skips with a warning,
      // and stuffed 0xFF 0x00 pairs, do not hide the frame header.
      {"JpegStrayByteBeforeFrameHeader",
       [] {
         Bytes b = Jpeg(0xC0, 16000, 16000);
         b.insert(b.begin() + 16, 0x00);
         return b;
       }(),
       Scans(16000, 16000, 1)},
      {"JpegStrayBytesAndStuffing",
       [] {
         Bytes b = Jpeg(0xC2, 9000, 20);
         b.insert(b.begin() + 10, {0x12, 0x34, 0xFF, 0x00, 0x56});
         return b;
       }(),
       Scans(9000, 20, 1)},
      // Every scan is counted, whatever its entropy-coded bytes hold; none after the end of image.
      {"JpegOfTwelveScans", JpegOfScans(1024, 768, 12), Scans(1024, 768, 12)},
      {"JpegOfThreeHundredScans", JpegOfScans(64, 64, 300), Scans(64, 64, 300)},
      {"JpegScansAfterTheEndOfImage",
       [] {
         Bytes b = JpegOfScans(8, 8, 3);
         const Bytes more = JpegOfScans(8, 8, 5);
         b.insert(b.end(), more.begin() + 2, more.end());
         return b;
       }(),
       Scans(8, 8, 3)},
      {"JpegCutInAScan",
       [] {
         Bytes b = JpegOfScans(8, 8, 4);
         b.resize(b.size() - 5);
         return b;
       }(),
       Scans(8, 8, 4)},
      // Formats the picture filter does not offer are never measured, so never taken.
      {"IconHoldingAPng",
       [] {
         Bytes b = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
         Little32(b, 29);
         Little32(b, 22);
         const Bytes png = Png(16000, 16000);
         b.insert(b.end(), png.begin(), png.end());
         return b;
       }(),
       std::nullopt},
      {"Tiff", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0, 1, 4, 0, 1, 0, 0, 0, 0, 0x20, 0, 0}, std::nullopt},
      {"GifScreen", Gif(300, 200, {{0, 0, 300, 200}}), PictureSize{300, 200}},
      {"GifFrameBeyondScreen", Gif(1, 1, {{0, 0, 1, 1}, {100, 50, 16000, 16000}}), Frames(16100, 16050, 2)},
      {"GifNoGlobalTable", Gif(7, 9, {{0, 0, 7, 9}}, false), PictureSize{7, 9}},
      {"GifNoFrames", Gif(40, 30, {}), Frames(40, 30, 0)},
      {"GifZeroWidth", Gif(0, 5, {{0, 0, 0, 5}, {0, 0, 0, 5}, {0, 0, 0, 5}}), Frames(0, 5, 3)},
      {"GifOfSixtyFourFrames",
       [] {
         Bytes b = Gif(4096, 4096, {});
         b.pop_back();  // the trailer
         for (int i = 0; i < 64; ++i) {
           const Bytes frame = Gif(4096, 4096, {{0, 0, 4096, 4096}});
           b.insert(b.end(), frame.begin() + 25, frame.end() - 1);
         }
         b.push_back(0x3B);
         return b;
       }(),
       Frames(4096, 4096, 64)},
      {"BmpInfoHeader", Bmp(40, 640, 480), PictureSize{640, 480}},
      {"BmpTopDown", Bmp(40, 640, -480), PictureSize{640, 480}},
      {"BmpMostNegative", Bmp(124, 1, -2147483648LL), PictureSize{1, 2147483648ULL}},
      // Only the height's sign has a meaning; a negative width is no picture.
      {"BmpNegativeWidth", Bmp(40, -640, 480), std::nullopt},
      {"BmpMostNegativeWidth", Bmp(40, -2147483648LL, 1), std::nullopt},
      {"BmpCoreHeader", Bmp(12, 30000, 20000), PictureSize{30000, 20000}},
      {"BmpUnknownHeader", Bmp(8, 1, 1), std::nullopt},
      {"Text", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
      {"Empty", {}, std::nullopt},
  };
}

class ReadPictureSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ReadPictureSizeTest, ReadsTheHeader) {
  const SizeCase& c = GetParam();
  const std::optional<PictureSize> size = ReadPictureSize(c.Picture);
  ASSERT_EQ(size.has_value(), c.Size.has_value());
  if (size) {
    EXPECT_EQ(size->Width, c.Size->Width);
    EXPECT_EQ(size->Height, c.Size->Height);
    EXPECT_EQ(size->Frames, c.Size->Frames);
    EXPECT_EQ(size->Scans, c.Size->Scans);
  }
  // Every shorter prefix, each in a block of its own size: no read beyond the bytes.
  for (std::size_t length = 0; length < c.Picture.size(); ++length) {
    const Bytes prefix(c.Picture.begin(), c.Picture.begin() + static_cast<std::ptrdiff_t>(length));
    (void)ReadPictureSize(prefix);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ReadPictureSizeTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PixelCountWithinTest, Boundaries) {
  constexpr std::uint64_t kMax = 4096ull * 4096;
  EXPECT_TRUE(PixelCountWithin({4096, 4096}, kMax));
  EXPECT_FALSE(PixelCountWithin({4097, 4096}, kMax));
  EXPECT_TRUE(PixelCountWithin({kMax, 1}, kMax));
  EXPECT_FALSE(PixelCountWithin({kMax + 1, 1}, kMax));
  EXPECT_FALSE(PixelCountWithin({16000, 16000}, kMax));
  // Products beyond 64 bits do not wrap into the limit.
  EXPECT_FALSE(PixelCountWithin({1ull << 32, 1ull << 32}, kMax));
  // Every frame a decoder makes counts: 64 frames of 4096 x 4096 are 64 times the limit.
  EXPECT_TRUE(PixelCountWithin(Frames(1024, 1024, 16), kMax));
  EXPECT_FALSE(PixelCountWithin(Frames(1024, 1024, 17), kMax));
  EXPECT_FALSE(PixelCountWithin(Frames(4096, 4096, 64), kMax));
  EXPECT_FALSE(PixelCountWithin(Frames(4096, 4096, 128), kMax));
  EXPECT_FALSE(PixelCountWithin(Frames(1, 1, kMax + 1), kMax));
  EXPECT_FALSE(PixelCountWithin(Frames(1ull << 32, 1, 1ull << 32), kMax));
  EXPECT_TRUE(PixelCountWithin(Frames(4096, 4096, 0), kMax));
}

// Frames cost work of their own whatever their size, and a side of 0 is no picture: neither
// may pass on a pixel count that stays small.
TEST(PixelCountWithinTest, FramesAreBoundedAndEmptySidesRefused) {
  constexpr std::uint64_t kMax = 4096ull * 4096;
  struct Case {
    const char* Name;
    PictureSize Size;
    bool Within;
  };
  const Case cases[] = {
      {"the most frames of 1 x 1", Frames(1, 1, kMaxPictureFrames), true},
      {"the most frames of 64 x 64", Frames(64, 64, kMaxPictureFrames), true},
      {"one frame more of 1 x 1", Frames(1, 1, kMaxPictureFrames + 1), false},
      {"a million frames of 1 x 1", Frames(1, 1, 1000000), false},
      {"width 0", {0, 1ull << 40}, false},
      {"height 0", {1, 0}, false},
      {"width 0 of a million frames", Frames(0, 1, 1000000), false},
      {"height 0 of one frame", Frames(300, 0, 1), false},
      {"both sides 0 of no frames", Frames(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelCountWithin(c.Size, kMax), c.Within) << c.Name;
  }
}

}  // namespace
