// GdipImage: decoding from memory, frames, icons and ownership.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <cstddef>
#include <cstring>

#include "res/resource_ids.h"
#include "tests/support/test_support.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/gdip_image.h"

namespace {

// An icon of the colour bitmap `colour` and an empty mask, both of which it takes.
HICON IconOf(HBITMAP colour, int size) {
  // The mask is a 1-bit monochrome bitmap of the icon's size; the colour bitmap supplies every
  // pixel value the tests read back.
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  // fIcon is TRUE and the hotspot is zero; CreateIconIndirect makes its own copies of both
  // bitmaps, which is why both can be deleted right after the call.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

// A 32-bit icon whose pixels all carry `alpha` except a fully transparent first row.
HICON MakeIcon32(int size, BYTE alpha) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = size;
  // A negative height makes the DIB top-down, so pixels[0] to pixels[size-1] form the top row that
  // the loop below leaves transparent.
  header.bV5Height = -size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  // The address of the pixel memory is written into `bits`, and the loop fills that memory
  // directly.
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // For example, size 16 and alpha 128 give indices 0 to 15 (the top row) the value 0 and every
  // other pixel 0x80336699, the value the soft-edge test reads at (3, 5).
  for (int i = 0; i < size * size; ++i) pixels[i] = i < size ? 0 : (std::uint32_t(alpha) << 24) | 0x00336699;
  return IconOf(colour, size);
}

HICON MakeIcon24(int size) {
  HDC screen = GetDC(nullptr);
  // A bitmap in the screen's own device format whose pixels are never written.
  HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
  ReleaseDC(nullptr, screen);
  BITMAP description{};
  GetObjectA(colour, sizeof description, &description);
  return IconOf(colour, size);
}

// Writes `value` into every byte of a 32-bit bitmap's pixels, in its own format,
// so that its memory is really touched.
void FillPixels(GpBitmap* bitmap, BYTE value) {
  UINT width = 0, height = 0;
  PixelFormat format = 0;
  GdipGetImageWidth(bitmap, &width);
  GdipGetImageHeight(bitmap, &height);
  GdipGetImagePixelFormat(bitmap, &format);
  // GDI+ keeps the bits per pixel in bits 8 to 15 of a PixelFormat, so this asserts 4-byte pixels,
  // which the width * 4 below relies on.
  ASSERT_EQ((format >> 8) & 0xFF, 32u);
  const GpRect whole{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  BitmapData data{};
  // The lock uses the bitmap's own format, so no format conversion sits between the bytes written
  // here and the bitmap's pixels.
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &whole, ImageLockModeWrite, format, &data), Ok);
  // Each row starts Stride bytes after the previous one. y is widened to a signed ptrdiff_t before
  // the multiply, so a negative Stride stays negative instead of wrapping through UINT.
  for (UINT y = 0; y < height; ++y)
    std::memset(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride, value, width * 4);
  EXPECT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
}

// The process's private memory in use. PagefileUsage rather than PrivateUsage:
// Wine leaves the latter at 0 and counts pages written to in the former.
SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

}  // namespace

class GdipImageTest : public testing::Test {
 protected:
  // This runs before every test, so it must tolerate being called when the engine is already
  // started.
  void SetUp() override { EnsureEngineStarted(); }
};

TEST_F(GdipImageTest, DecodesEmbeddedPicturesFromMemory) {
  struct Case {
    int resource;
    int width, height;
  };
  // The widths and heights are the decoded pixel sizes of the three embedded pictures, each a
  // single frame.
  for (const Case& c : {Case{IDR_BACKGROUND_JPG, 317, 230}, Case{IDR_CAPTION_SPRITE_PNG, 729, 20},
                        Case{IDR_MSGBOX_ICONS_PNG, 200, 40}}) {
    GdipImage image;
    const auto bytes = EmbeddedResourceBytes(c.resource);
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(image.LoadFromMemory(bytes), nullptr);
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    // A load from memory keeps its stream memory while the image holds the picture. The failure
    // and Dispose tests expect that memory to be dropped again.
    EXPECT_NE(image.GetStreamMemory(), nullptr);
    EXPECT_EQ(image.FrameCount(), 1);
  }
  // The sprite keeps its alpha: the rows above the glyphs are transparent.
  GdipImage sprite;
  sprite.LoadFromMemory(EmbeddedResourceBytes(IDR_CAPTION_SPRITE_PNG));
  // Shifting by 24 isolates the alpha byte of the ARGB value: (10, 0) on the top row must be fully
  // transparent and (60, 10) fully opaque.
  EXPECT_EQ(sprite.GetPixel(10, 0) >> 24, 0u);
  EXPECT_EQ(sprite.GetPixel(60, 10) >> 24, 255u) << "hover plate of the close button";
}

TEST_F(GdipImageTest, BytesThatAreNoPictureLeaveTheObjectEmpty) {
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  // The loop covers both bytes that are not a picture and an empty buffer.
  for (const auto& bytes : {junk, std::vector<std::uint8_t>{}}) {
    GdipImage image;
    // A good picture is loaded first, so the failing load must also drop what was already held,
    // not merely leave a fresh object empty.
    ASSERT_NE(image.LoadFromMemory(EmbeddedResourceBytes(IDR_BACKGROUND_JPG)), nullptr);
    EXPECT_EQ(image.LoadFromMemory(bytes), nullptr);
    EXPECT_EQ(image.GetHandle(), nullptr);
    EXPECT_EQ(image.GetStreamMemory(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
    EXPECT_EQ(image.FrameCount(), 0);
  }
}

TEST_F(GdipImageTest, AnimatedGifFramesAndDelays) {
  GdipImage gif;
  ASSERT_NE(gif.LoadFromMemory(ReadSourceFile("tests/data/three_frames.gif")), nullptr);
  EXPECT_EQ(gif.FrameCount(), 3);
  // The list is pre-filled with a stale value, so the check proves it is replaced rather than
  // appended to.
  std::vector<std::int32_t> delays = {99};
  ASSERT_TRUE(gif.GetFrameDelays(delays));
  EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 20, 30}));

  const ARGB expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(gif.SelectFrame(frame));
    EXPECT_EQ(gif.GetPixel(1, 1), expected[frame]) << "frame " << frame;
  }
  // Index 7 is past the three frames and is refused.
  EXPECT_FALSE(gif.SelectFrame(7));

  // A still picture has no delays: the list is kept.
  GdipImage png;
  png.LoadFromMemory(EmbeddedResourceBytes(IDR_MSGBOX_ICONS_PNG));
  std::vector<std::int32_t> kept = {1, 2};
  EXPECT_FALSE(png.GetFrameDelays(kept));
  EXPECT_EQ(kept, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(GdipImageTest, SoftEdgedIconKeepsItsAlpha) {
  HICON icon = MakeIcon32(16, 128);
  GdipImage image;
  ASSERT_NE(image.LoadFromIcon(icon), nullptr);
  // A non-null pixel owner marks the 32-bit path taken by soft-edged icons; the hard-edged test
  // expects null here.
  EXPECT_NE(image.GetPixelOwner(), nullptr) << "pixels read through the 32-bit path";
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(image.GetPixel(3, 5), 0x80336699u);
  EXPECT_EQ(image.GetPixel(3, 0) >> 24, 0u);
  // The image stays usable after the icon is gone, and owns its pixels: the
  // bitmap they were read from can change without changing the image.
  DestroyIcon(icon);
  // The owner's pixels are zeroed after the icon is destroyed. GetPixel must still return the
  // original colours, so its result cannot come from the owner's memory.
  FillPixels(image.GetPixelOwner(), 0);
  EXPECT_EQ(image.GetPixel(15, 15), 0x80336699u);
  EXPECT_EQ(image.GetPixel(3, 5), 0x80336699u);
}

TEST_F(GdipImageTest, HardEdgedIconsTakeTheIconPath) {
  // Both an icon with full alpha and the screen-format bitmap are expected to bypass the 32-bit
  // path, so neither gets a pixel owner.
  for (HICON icon : {MakeIcon32(16, 255), MakeIcon24(16)}) {
    GdipImage image;
    EXPECT_NE(image.LoadFromIcon(icon), nullptr);
    EXPECT_EQ(image.GetPixelOwner(), nullptr);
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
    DestroyIcon(icon);
  }
}

TEST_F(GdipImageTest, DisposeTwiceAndReloads) {
  GdipImage image;
  image.LoadFromMemory(EmbeddedResourceBytes(IDR_CAPTION_SPRITE_PNG));
  image.Dispose();
  EXPECT_EQ(image.GetHandle(), nullptr);
  EXPECT_EQ(image.GetStreamMemory(), nullptr);
  // A second Dispose on an already empty image is expected to do nothing harmful.
  image.Dispose();
  EXPECT_EQ(image.GetHandle(), nullptr);
  EXPECT_NE(image.LoadFromMemory(EmbeddedResourceBytes(IDR_CAPTION_SPRITE_PNG)), nullptr);
  EXPECT_TRUE(image.CreateFromPixels(4, 3));
  EXPECT_EQ(image.GetStreamMemory(), nullptr) << "each load drops what was held";
  EXPECT_EQ(image.Width(), 4);
  // A zero size fails and still leaves the image without a handle, so the 4 by 3 bitmap from the
  // line above is dropped as well.
  EXPECT_FALSE(image.CreateFromPixels(0, 0));
  EXPECT_EQ(image.GetHandle(), nullptr);
}

TEST_F(GdipImageTest, SetHandleThenDisposeFreesTheHandleThatWasSet) {
  // 16 MB a bitmap, every page written: were the handle not disposed, 24 rounds
  // would keep ~380 MB.
  const SIZE_T before = PrivateBytes();
  for (int round = 0; round < 24; ++round) {
    GpBitmap* bitmap = nullptr;
    // Each bitmap takes 2048 * 2048 * 4 bytes = 16 MiB. A null scan0 with stride 0 lets GDI+
    // allocate the pixel memory itself.
    ASSERT_EQ(GdipCreateBitmapFromScan0(2048, 2048, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    const SIZE_T untouched = PrivateBytes();
    FillPixels(bitmap, 0x5A);
    // Only round 0 checks that writing the pixels raises the measure by at least 12 MiB. Without
    // this check, the final bound would also pass if the measure saw nothing.
    if (round == 0) {
      ASSERT_GE(PrivateBytes(), untouched + (SIZE_T{12} << 20)) << "the measure does not see a bitmap's memory";
    }
    GdipImage image;
    // The image takes over the bitmap. Nothing else deletes it, so Dispose is the only thing that
    // can free these 16 MiB.
    image.SetHandle(bitmap);
    EXPECT_EQ(image.GetHandle(), bitmap);
    EXPECT_EQ(image.Width(), 2048);
    image.Dispose();
    EXPECT_EQ(image.GetHandle(), nullptr);
  }
  // PrivateBytes() is clamped by `before`, so a shrink gives 0 instead of wrapping the unsigned
  // difference. 64 MiB is far below the 24 * 16 = 384 MiB a leak would keep.
  EXPECT_LT(PrivateBytes() - std::min(PrivateBytes(), before), SIZE_T{64} << 20);
}

TEST_F(GdipImageTest, CopiesAreIndependent) {
  GdipImage original;
  original.LoadFromMemory(ReadSourceFile("tests/data/three_frames.gif"));
  // Clone must return a distinct handle with its own stream memory, so disposing the original
  // cannot pull the frames out from under the copy.
  GdipImage copy = original.Clone();
  ASSERT_NE(copy.GetHandle(), nullptr);
  EXPECT_NE(copy.GetHandle(), original.GetHandle());
  EXPECT_NE(copy.GetStreamMemory(), original.GetStreamMemory());
  original.Dispose();
  EXPECT_EQ(copy.FrameCount(), 3);
  EXPECT_EQ(copy.GetPixel(0, 0), 0xFFFF0000u);

  HICON icon = MakeIcon32(8, 100);
  GdipImage fromIcon;
  fromIcon.LoadFromIcon(icon);
  DestroyIcon(icon);
  // Copy construction of an icon-loaded image. Alpha 100 is 0x64, so pixel (2, 2) must still read
  // 0x64336699 after the source is disposed.
  GdipImage iconCopy(fromIcon);
  fromIcon.Dispose();
  EXPECT_EQ(iconCopy.GetPixel(2, 2), 0x64336699u);

  GdipImage moved(std::move(iconCopy));
  // The moved-from image is left without a handle.
  EXPECT_EQ(iconCopy.GetHandle(), nullptr);
  EXPECT_EQ(moved.Width(), 8);
}

TEST_F(GdipImageTest, LoadFromFileAndHBitmapAndRotate) {
  GdipImage image;
  const std::string path = std::string(MORVANE_SOURCE_DIR) + "/res/msgbox_icons.png";
  ASSERT_NE(image.LoadFromFile(path), nullptr);
  EXPECT_EQ(image.Width(), 200);
  image.RotateFlip(Rotate90FlipNone);
  // A 90-degree turn swaps 200 by 40 into 40 by 200.
  EXPECT_EQ(image.Width(), 40);
  EXPECT_EQ(image.Height(), 200);
  // A path to a file that does not exist fails with a null result.
  EXPECT_EQ(image.LoadFromFile(path + ".missing"), nullptr);

  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 7, 5);
  ReleaseDC(nullptr, screen);
  EXPECT_NE(image.LoadFromHBitmap(bitmap), nullptr);
  EXPECT_EQ(image.Width(), 7);
  DeleteObject(bitmap);
}
