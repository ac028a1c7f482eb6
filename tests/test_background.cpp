// The background layer: theme colour, the picture on opaque, translucent and
// picture-shaped windows, nine-slicing and the window region.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <algorithm>
#include <atomic>
#include <span>
#include <string>
#include <cstdlib>
#include <vector>

#include "tests/support/picture_files.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"
#include "ui/render/answering_decode.h"
#include "ui/render/background_picture.h"
#include "ui/window/skin_window.h"

namespace {

constexpr std::uint32_t kTheme = 0x00C08020;      // 0x00BBGGRR
constexpr ARGB kThemeArgb = 0xFF2080C0;           // the same colour as ARGB
constexpr ARGB kRed = 0xFFFF0000;
constexpr int kMargin = 5;

// A rectangle of one colour in a test picture; later blocks paint over earlier ones.
struct Block {
  int X, Y, Width, Height;
  ARGB Colour;
};

// The GDI+ encoders of the formats a background picture may have.
constexpr const wchar_t* kBmpEncoder = L"{557CF400-1A04-11D3-9A73-0000F81EF32E}";
constexpr const wchar_t* kJpegEncoder = L"{557CF401-1A04-11D3-9A73-0000F81EF32E}";
constexpr const wchar_t* kPngEncoder = L"{557CF406-1A04-11D3-9A73-0000F81EF32E}";

// A picture file, in memory, of a width x height picture made of `blocks`, written by the
// encoder `encoder`.
std::vector<std::uint8_t> PictureOf(int width, int height, const std::vector<Block>& blocks, const wchar_t* encoder) {
  std::vector<std::uint8_t> bytes;
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok) return bytes;
  for (const Block& block : blocks) {
    for (int y = block.Y; y < block.Y + block.Height; ++y) {
      for (int x = block.X; x < block.X + block.Width; ++x) GdipBitmapSetPixel(bitmap, x, y, block.Colour);
    }
  }
  IStream* stream = nullptr;
  CLSID format{};
  CLSIDFromString(encoder, &format);
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK) {
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (GdipSaveImageToStream(bitmap, stream, &format, nullptr) == Ok && stream->Stat(&stat, STATFLAG_NONAME) == S_OK &&
        GetHGlobalFromStream(stream, &memory) == S_OK) {
      const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
      bytes.assign(data, data + stat.cbSize.QuadPart);
      GlobalUnlock(memory);
    }
    stream->Release();
  }
  GdipDisposeImage(bitmap);
  return bytes;
}

std::vector<std::uint8_t> PngOf(int width, int height, const std::vector<Block>& blocks) {
  return PictureOf(width, height, blocks, kPngEncoder);
}

std::vector<std::uint8_t> SolidPng(int width, int height, ARGB colour) {
  return PngOf(width, height, {{0, 0, width, height, colour}});
}

// The process's private memory in use (Wine counts written pages in PagefileUsage).
SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// How a straight ARGB colour is stored in a surface (premultiplied).
std::uint32_t Stored(ARGB colour) {
  const int a = Channel(colour, 24);
  std::uint32_t result = static_cast<std::uint32_t>(a) << 24;
  for (int shift : {16, 8, 0}) result |= static_cast<std::uint32_t>(Channel(colour, shift) * a / 255) << shift;
  return result;
}

// The stored pixel after `colour` (straight ARGB) is drawn over the stored pixel `under`.
std::uint32_t Over(ARGB colour, std::uint32_t under) {
  const int a = Channel(colour, 24);
  const std::uint32_t top = Stored(colour);
  std::uint32_t result = 0;
  for (int shift : {24, 16, 8, 0}) {
    const int value = Channel(top, shift) + Channel(under, shift) * (255 - a) / 255;
    result |= static_cast<std::uint32_t>(value) << shift;
  }
  return result;
}

ARGB WithAlphaOf(ARGB colour, int alpha) { return (static_cast<ARGB>(alpha) << 24) | (colour & 0x00FFFFFF); }

testing::AssertionResult PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
      return testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x" << expected
                                         << std::dec << " within " << tolerance;
    }
  }
  return testing::AssertionSuccess();
}

class BackgroundTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }

  static std::uint32_t Background(const SkinWindow& skin, int x, int y) {
    return SurfacePixel(RecordOf(skin.WindowIndex).BackgroundSurface, x, y);
  }
  // Skins `host` with `options` and then gives it the theme colour kTheme (the first paint
  // takes the colour from the picture).
  static void SkinWithTheme(SkinWindow& skin, HWND host, SkinOptions options) {
    options.CaptionFlags = 0;
    options.FixedSize = 1;
    skin.Create(host, options);
    skin.Repaint(std::nullopt, static_cast<int>(kTheme));
  }
};

}  // namespace

TEST_F(BackgroundTest, OpaqueWindowPictureAtNaturalSizeFadesIntoThemeColourAlongItsEdges) {
  struct Case {
    int Width, Height, BandWidth, BandHeight, Blend;
  };
  const std::uint32_t theme = Stored(WithAlphaOf(kThemeArgb, 254));
  for (const Case c : {Case{317, 230, 100, 100, 1}, Case{80, 60, 40, 30, 1}, Case{100, 50, 50, 25, 1},
                       Case{80, 60, 40, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " blend " << c.Blend);
    const auto picture = SolidPng(c.Width, c.Height, kRed);
    SkinWindow skin;
    TestHostWindow host(340, 250);
    SkinWithTheme(skin, host, {.Picture = picture, .FrameStyle = 0, .BlendPictureEdges = c.Blend});
    const int right = kMargin + c.Width - 1;  // last column and row of the picture
    const int bottom = kMargin + c.Height - 1;
    const int row = kMargin + (c.Height - c.BandHeight) / 2;  // clear of the bottom band
    const int column = kMargin + (c.Width - c.BandWidth) / 2;
    EXPECT_EQ(Background(skin, kMargin, kMargin), kRed);
    EXPECT_TRUE(PixelNear(Background(skin, right + 2, row), theme, 1)) << "around the picture";
    EXPECT_TRUE(PixelNear(Background(skin, 2, 2), theme, 1)) << "the margin too";
    if (!c.Blend) {
      EXPECT_EQ(Background(skin, right, row), kRed);
      EXPECT_EQ(Background(skin, column, bottom), kRed);
      continue;
    }
    // The bands start one pixel after the picture's last BandWidth columns / BandHeight rows.
    EXPECT_EQ(Background(skin, right - c.BandWidth + 1, row), kRed) << "left of the band";
    EXPECT_EQ(Background(skin, column, bottom - c.BandHeight + 1), kRed) << "above the band";
    const int halfway = Channel(Background(skin, right - c.BandWidth / 2, row), 16);
    EXPECT_GT(halfway, 0x60);
    EXPECT_LT(halfway, 0xD0);
    EXPECT_TRUE(PixelNear(Background(skin, right, row), theme, 24)) << "the band's end";
    EXPECT_TRUE(PixelNear(Background(skin, column, bottom), theme, 24));
  }
}

TEST_F(BackgroundTest, OpaqueWindowStretchedPictureFillsTheClientRectangle) {
  const auto picture = SolidPng(140, 98, kRed);  // half the client rectangle
  SkinWindow skin;
  TestHostWindow host;  // 289 x 206
  SkinWithTheme(skin, host, {.Picture = picture, .StretchPicture = 1, .FrameStyle = 0});
  // Two pixels in from the client rectangle's edges, clear of any smoothing there.
  for (const POINT p : {POINT{7, 7}, POINT{150, 100}, POINT{281, 198}}) {
    EXPECT_EQ(Background(skin, p.x, p.y), kRed) << p.x << ", " << p.y;
  }
  EXPECT_TRUE(PixelNear(Background(skin, 2, 100), Stored(WithAlphaOf(kThemeArgb, 254)), 1)) << "margin ring";
}

TEST_F(BackgroundTest, TranslucentWindowFillAndPictureTakeTheLayerOpacity) {
  // A 100 x 40 picture at natural size without blended edges: beside it lies the fill alone.
  const auto picture = SolidPng(100, 40, kRed);
  struct Case {
    int LayerAlpha, Opacity;
  };
  for (const Case c : {Case{150, 150}, Case{255, 255}, Case{300, 255}, Case{-5, 0}}) {
    SCOPED_TRACE(c.LayerAlpha);
    SkinWindow skin;
    TestHostWindow host;
    SkinWithTheme(skin, host, {.Picture = picture, .LayerAlpha = c.LayerAlpha, .FrameStyle = 0,
                               .BlendPictureEdges = 0});
    const std::uint32_t fill = Stored(WithAlphaOf(kThemeArgb, std::min(c.Opacity, 254)));
    EXPECT_TRUE(PixelNear(Background(skin, 200, 150), fill, 2)) << "fill";
    EXPECT_TRUE(PixelNear(Background(skin, 50, 25), Over(WithAlphaOf(kRed, c.Opacity), fill), 3)) << "picture";
    EXPECT_EQ(Background(skin, 2, 100), 0u) << "margin ring";
    EXPECT_EQ(Background(skin, 150, 203), 0u);
  }
}

TEST_F(BackgroundTest, TranslucentWindowCornersAreRoundUnlessFrameStyleIsZero) {
  const auto picture = SolidPng(140, 98, kRed);
  for (const int stretch : {0, 1}) {
    for (const int style : {0, 5}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " stretch " << stretch);
      SkinWindow skin;
      TestHostWindow host;
      SkinWithTheme(skin, host, {.Picture = picture, .LayerAlpha = 255, .StretchPicture = stretch,
                                 .FrameStyle = style});
      EXPECT_EQ(AlphaOf(Background(skin, 5, 100)), 255u) << "the client rectangle's left edge";
      EXPECT_EQ(AlphaOf(Background(skin, 7, 7)), 255u);
      if (style == 0) {
        EXPECT_EQ(AlphaOf(Background(skin, 5, 5)), 255u) << "square corner";
      } else {
        EXPECT_EQ(Background(skin, 5, 5), 0u) << "rounded corners cut fill and picture";
        EXPECT_EQ(Background(skin, 283, 200), 0u);
      }
    }
  }
}

TEST_F(BackgroundTest, TranslucentPictureAtNaturalSizeFadesIntoThemeColour) {
  // 100 x 40: the last 50 columns and 20 rows fade.
  const auto picture = SolidPng(100, 40, kRed);
  for (const int style : {0, 5}) {
    SCOPED_TRACE(style);
    SkinWindow skin;
    TestHostWindow host;
    SkinWithTheme(skin, host, {.Picture = picture, .LayerAlpha = 255, .FrameStyle = style});
    const std::uint32_t theme = Stored(kThemeArgb);
    EXPECT_EQ(Background(skin, kMargin + 49, kMargin + 10), kRed) << "left of the band";
    EXPECT_EQ(Background(skin, kMargin + 20, kMargin + 19), kRed) << "above the band";
    EXPECT_TRUE(PixelNear(Background(skin, kMargin + 99, kMargin + 10), theme, 24)) << "the band's end";
    EXPECT_TRUE(PixelNear(Background(skin, kMargin + 20, kMargin + 39), theme, 24));
    EXPECT_EQ(Background(skin, 150, 100), theme) << "around the picture";
  }
}

TEST_F(BackgroundTest, PictureShapedWindowShowsThePictureAloneNineSlicedWhenAsked) {
  // A 100 x 40 picture cut by the lines x = 10, 20 and y = 10, 20 into nine distinct parts.
  const ARGB colours[3][3] = {{0xFF800000, 0xFF008000, 0xFF000080},
                              {0xFF808000, 0xFF008080, 0xFF800080},
                              {0xFFFF8000, 0xFF0080FF, 0xFF80FF00}};
  const int columns[] = {0, 10, 20, 100};
  const int rows[] = {0, 10, 20, 40};
  std::vector<Block> blocks;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      blocks.push_back({columns[c], rows[r], columns[c + 1] - columns[c], rows[r + 1] - rows[r], colours[r][c]});
    }
  }
  const auto picture = PngOf(100, 40, blocks);

  SkinWindow sliced;
  TestHostWindow slicedHost(300, 200);
  SkinWithTheme(sliced, slicedHost, {.Picture = picture, .LayerAlpha = 255, .FrameStyle = 1,
                                     .NineSliceRect = RECT{10, 10, 20, 20}});
  // In the window the pieces lie in the columns 0, 10, 220 and rows 0, 10, 180: the
  // corners keep their size, the picture's 10 x 10 centre fills {10, 10, 210, 170}.
  const int middleX[] = {5, 115, 260};
  const int middleY[] = {5, 95, 190};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Background(sliced, middleX[c], middleY[r]), colours[r][c]) << "piece " << r * 3 + c + 1;
    }
  }
  // Far enough in from its edges that no smoothing with the neighbouring parts reaches.
  for (const POINT p : {POINT{25, 25}, POINT{190, 150}}) {
    EXPECT_EQ(Background(sliced, p.x, p.y), colours[1][1]) << "centre at " << p.x << ", " << p.y;
  }
  EXPECT_EQ(Background(sliced, 222, 182), colours[2][2]) << "bottom-right corner piece";

  // An empty rectangle (right not beyond left) leaves the picture at natural size.
  SkinWindow plain;
  TestHostWindow plainHost(300, 200);
  SkinWithTheme(plain, plainHost, {.Picture = picture, .LayerAlpha = 255, .FrameStyle = 1,
                                   .NineSliceRect = RECT{10, 10, 10, 20}});
  EXPECT_EQ(Background(plain, 5, 5), colours[0][0]);
  EXPECT_EQ(Background(plain, 99, 39), colours[2][2]);
  EXPECT_EQ(Background(plain, 100, 39), 0u) << "transparent beyond the picture";
  EXPECT_EQ(Background(plain, 150, 100), 0u);
}

TEST_F(BackgroundTest, ThemeColourFollowsThePictureUnlessOneIsGiven) {
  // 21 x 21: the sample point 0.85 x 21 = 17.85 is truncated to 17. Its alpha is dropped.
  const auto picture = PngOf(21, 21, {{0, 0, 21, 21, 0xFF00FF00}, {17, 17, 1, 1, 0x80102030},
                                      {18, 18, 1, 1, 0xFFFFFFFF}});
  constexpr std::uint32_t sampled = 0x00302010;
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.Picture = picture, .CaptionFlags = 0, .FixedSize = 1});
  EXPECT_EQ(skin.ThemeColour, sampled);
  skin.Repaint(std::nullopt, 0x00ABCDEF);
  EXPECT_EQ(skin.ThemeColour, 0x00ABCDEFu) << "a given colour wins";
  skin.Repaint(std::nullopt, -1);
  EXPECT_EQ(skin.ThemeColour, sampled) << "-1 samples the picture again";
  skin.Repaint(std::nullopt, 0x00ABCDEF);
  skin.Repaint();
  EXPECT_EQ(skin.ThemeColour, sampled) << "so does a repaint without a colour";
  skin.Repaint(SolidPng(10, 10, 0xFF0000FF));
  EXPECT_EQ(skin.ThemeColour, 0x00FF0000u) << "the new picture's colour";
}

TEST_F(BackgroundTest, PictureThatDoesNotDecodeLeavesTheThemeColourAlone) {
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  struct Case {
    int LayerAlpha, FrameStyle;
    std::uint32_t Left;  // where the picture was
  };
  for (const Case c : {Case{-1, 0, Stored(WithAlphaOf(kThemeArgb, 254))}, Case{150, 5, Stored(WithAlphaOf(kThemeArgb, 150))},
                       Case{255, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.LayerAlpha << " style " << c.FrameStyle);
    SkinWindow skin;
    TestHostWindow host;
    SkinWithTheme(skin, host, {.Picture = SolidPng(100, 40, kRed), .LayerAlpha = c.LayerAlpha,
                               .FrameStyle = c.FrameStyle});
    skin.Repaint(garbage);
    EXPECT_EQ(skin.BackgroundImage.GetHandle(), nullptr);
    EXPECT_EQ(skin.ThemeColour, kTheme);
    EXPECT_TRUE(PixelNear(Background(skin, 50, 25), c.Left, 1));
  }
}

// A picture beyond 4096 x 4096 pixels is refused like one that does not decode, and so is a
// picture of another format than the four offered, whose size is not read before decoding.
TEST_F(BackgroundTest, PictureBeyondTheLimitIsRefusedLikeOneThatDoesNotDecode) {
  const auto bytesOf = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  const auto iconOf = [](const std::string& png) {
    std::string icon("\0\0\1\0\1\0" "\0\0\0\0\1\0\x20\0", 14);  // one 32-bit picture, "256" wide and high
    for (const std::uint32_t field : {static_cast<std::uint32_t>(png.size()), 22u}) {
      for (int shift = 0; shift < 32; shift += 8) icon.push_back(static_cast<char>((field >> shift) & 0xFF));
    }
    return icon + png;
  };
  // Little-endian, one grey pixel, uncompressed: a picture the decoder reads.
  const auto tiffOfOnePixel = [] {
    std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 8, 0};
    const std::uint16_t entries[][2] = {{256, 1}, {257, 1}, {258, 8}, {259, 1}, {262, 1}, {273, 110}, {278, 1}, {279, 1}};
    for (const auto& entry : entries) {
      for (const std::uint16_t field : {entry[0], std::uint16_t{3}}) {  // tag, type SHORT
        tiff.push_back(static_cast<std::uint8_t>(field));
        tiff.push_back(static_cast<std::uint8_t>(field >> 8));
      }
      for (const std::uint32_t field : {1u, static_cast<std::uint32_t>(entry[1])}) {  // count, value
        for (int shift = 0; shift < 32; shift += 8) tiff.push_back(static_cast<std::uint8_t>(field >> shift));
      }
    }
    tiff.insert(tiff.end(), {0, 0, 0, 0, 0x80});  // no next directory; the pixel at 110
    return tiff;
  };
  // A BMP of 2 x 2 pixels, 24 bits, whose width field says -2.
  const auto negativeWidthBmp = [] {
    std::vector<std::uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                     0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0};
    bmp.resize(70, 0x80);
    return bmp;
  };
  // Less than a 4096 x 4096 picture would take decoded at one byte a pixel.
  constexpr SIZE_T kFlatMemory = SIZE_T{8} << 20;
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Picture;
    bool Taken;
  };
  const Case cases[] = {
      {"4096 x 4096", bytesOf(BlankPng(4096, 4096)), true},
      {"4097 x 4096", bytesOf(BlankPng(4097, 4096)), false},
      {"16000 x 16000", bytesOf(BlankPng(16000, 16000)), false},
      {"65536 x 256", bytesOf(BlankPng(65536, 256)), true},
      // Only the four formats offered are taken: any other is refused without being decoded,
      // as its size cannot be read before.
      {"icon of 4096 x 4096", bytesOf(iconOf(BlankPng(4096, 4096))), false},
      {"icon of 4097 x 4096", bytesOf(iconOf(BlankPng(4097, 4096))), false},
      {"TIFF of 1 x 1", tiffOfOnePixel(), false},
      // Every frame of a GIF is decoded at load and kept: the limit covers them all.
      {"GIF of 3 frames of 64 x 64", bytesOf(BlankGif(64, 64, 3)), true},
      {"GIF of 16 frames of 1024 x 1024", bytesOf(BlankGif(1024, 1024, 16)), true},
      {"GIF of 17 frames of 1024 x 1024", bytesOf(BlankGif(1024, 1024, 17)), false},
      {"GIF of 64 frames of 4096 x 4096", bytesOf(BlankGif(4096, 4096, 64)), false},
      {"GIF of 128 frames of 4096 x 4096", bytesOf(BlankGif(4096, 4096, 128)), false},
      // Frames cost the decoder work whatever their size: their count is bounded too, and a
      // picture without a side is none, however many frames it claims.
      {"GIF of 4097 frames of 1 x 1", bytesOf(BlankGif(1, 1, 4097)), false},
      {"GIF of 0 x 1 in 20000 frames", bytesOf(BlankGif(0, 1, 20000)), false},
      // Every scan of a JPEG is run over the whole picture: a file repeating its refinement
      // is refused before decoding, a real progressive one (about ten scans) is taken.
      {"progressive JPEG of 10 scans", bytesOf(ProgressiveJpeg(64, 64, 3, 6)), true},
      {"progressive JPEG of the most scans", bytesOf(ProgressiveJpeg(64, 64, 3, kMaxBackgroundScans - 4)), true},
      {"progressive JPEG of one scan more", bytesOf(ProgressiveJpeg(64, 64, 3, kMaxBackgroundScans - 3)), false},
      {"progressive JPEG repeating its refinement 2,000 times", bytesOf(ProgressiveJpeg(64, 64, 3, 2000)), false},
      {"BMP of negative width", negativeWidthBmp(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SkinWindow skin;
    TestHostWindow host;
    SkinWithTheme(skin, host, {.Picture = SolidPng(100, 40, kRed), .LayerAlpha = -1, .FrameStyle = 0});
    const SIZE_T before = PrivateBytes();
    skin.Repaint(c.Picture);
    if (c.Taken) {
      EXPECT_NE(skin.BackgroundImage.GetHandle(), nullptr);
      continue;
    }
    // Nothing was decoded: the memory stays where it was while the window lives on.
    EXPECT_LT(PrivateBytes() - std::min(PrivateBytes(), before), kFlatMemory);
    EXPECT_EQ(skin.BackgroundImage.GetHandle(), nullptr);
    EXPECT_EQ(skin.ThemeColour, kTheme);
    EXPECT_TRUE(PixelNear(Background(skin, 50, 25), Stored(WithAlphaOf(kThemeArgb, 254)), 1));
  }
  // Attached with one: the window starts without a picture.
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.Picture = bytesOf(BlankPng(4097, 4096)), .CaptionFlags = 0, .FixedSize = 1});
  EXPECT_EQ(skin.BackgroundImage.GetHandle(), nullptr);
}

namespace {

constexpr UINT kAskWhileLoading = WM_APP + 31;

struct Asker {
  HWND Window;
  std::atomic<bool>* Loading;
};

// Sends the window one message from another thread as soon as its picture starts loading.
DWORD WINAPI AskOnceLoading(void* parameter) {
  auto* asker = static_cast<Asker*>(parameter);
  while (!*asker->Loading) Sleep(1);
  DWORD_PTR result = 0;
  // The deadline only ends a run that failed.
  SendMessageTimeoutA(asker->Window, kAskWhileLoading, 0, 0, SMTO_NORMAL, 60000, &result);
  return 0;
}

}  // namespace

// A picture is decoded on a thread of its own: meanwhile the window's thread still takes
// the messages other threads and processes send it (and paints), so the window answers.
TEST_F(BackgroundTest, TheWindowAnswersWhileAPictureDecodes) {
  SkinWindow skin;
  TestHostWindow host;
  SkinWithTheme(skin, host, {.LayerAlpha = -1, .FrameStyle = 0});
  std::atomic<bool> loading{false};
  std::atomic<int> answered{-1};  // -1: not asked; 1: answered while the picture loaded; 0: after
  skin.OnMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message != kAskWhileLoading) return -1;
    answered = loading ? 1 : 0;
    return 1;
  };
  Asker asker{host, &loading};
  const std::string png = BlankPng(1024, 1024);
  const std::vector<std::uint8_t> picture(png.begin(), png.end());
  const HANDLE thread = CreateThread(nullptr, 0, AskOnceLoading, &asker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  loading = true;
  skin.Repaint(picture);
  loading = false;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) PumpMessages();
  CloseHandle(thread);
  EXPECT_NE(skin.BackgroundImage.GetHandle(), nullptr);
  EXPECT_EQ(skin.BackgroundImage.Width(), 1024);
  EXPECT_EQ(answered, 1) << "the window's thread took the message only after the decode";
}

namespace {

// A decode held back until the test lets it go (or a deadline that only ends a failed run
// passes), that then decodes as usual and counts itself done.
struct HeldDecode {
  HANDLE Started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> Done{0};
  ~HeldDecode() {
    CloseHandle(Started);
    CloseHandle(Release);
  }
};
HeldDecode* Held = nullptr;

void DecodeWhenReleased(GdipImage& image, std::span<const std::uint8_t> bytes) {
  SetEvent(Held->Started);
  WaitForSingleObject(Held->Release, 30000);
  image.LoadFromMemory(bytes);
  ++Held->Done;
}

// What another thread does to the window once the decode has started: posts it messages
// (as input would queue them) or sends it one.
struct WhileDecoding {
  HWND Window;
  std::vector<MSG> Posted;
  UINT Sent = 0;
};

DWORD WINAPI ActWhileDecoding(void* parameter) {
  const auto* act = static_cast<const WhileDecoding*>(parameter);
  WaitForSingleObject(Held->Started, 30000);
  for (const MSG& m : act->Posted) PostMessageA(act->Window, m.message, m.wParam, m.lParam);
  if (act->Sent) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(act->Window, act->Sent, 0, 0, SMTO_NORMAL, 30000, &result);
  }
  return 0;
}

}  // namespace

// A close, by the close button, Alt+F4 or another process, ends the wait for a decode at
// once: the decode is dropped and the window closes. Esc ends the wait too and leaves the
// window with its picture. A press elsewhere first does not hide the close.
TEST_F(BackgroundTest, CloseOrEscapeEndsTheWaitForADecode) {
  HeldDecode held;
  Held = &held;
  const auto seam = answering_decode_detail::Decode;
  answering_decode_detail::Decode = DecodeWhenReleased;
  const auto closeCentre = [](const SkinWindow& skin) {
    for (const auto& button : skin.CaptionButtons) {
      if (skin.CaptionButtonKind(button->GetId()) != CaptionClose) continue;
      const RectF r = ControlRecordOf(skin.WindowIndex, FindControl(skin.WindowIndex, button->GetId())).Bounds;
      return MAKELPARAM(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height / 2));
    }
    return LPARAM{0};
  };
  const auto press = [](UINT message, WPARAM wParam, LPARAM lParam) { return MSG{nullptr, message, wParam, lParam}; };
  constexpr LPARAM kAltDown = LPARAM{1} << 29;
  struct Case {
    const char* Name;
    std::vector<MSG> Posted;  // lParam 0 of a left press: at the close button
    UINT Sent;
    bool Closes;
  };
  const Case cases[] = {
      {"a click on the close button",
       {press(WM_LBUTTONDOWN, MK_LBUTTON, 0), press(WM_LBUTTONUP, 0, 0)}, 0, true},
      {"a press elsewhere, then a click on the close button",
       {press(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150)), press(WM_LBUTTONUP, 0, MAKELPARAM(150, 150)),
        press(WM_LBUTTONDOWN, MK_LBUTTON, 0), press(WM_LBUTTONUP, 0, 0)},
       0, true},
      {"Alt+F4", {press(WM_SYSKEYDOWN, VK_F4, kAltDown | 1)}, 0, true},
      {"WM_CLOSE from another process", {}, WM_CLOSE, true},
      {"Esc", {press(WM_KEYDOWN, VK_ESCAPE, 1)}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetEvent(held.Started);
    ResetEvent(held.Release);
    held.Done = 0;
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.Picture = SolidPng(100, 40, kRed), .CaptionFlags = CaptionClose, .FixedSize = 1});
    WhileDecoding act{host, c.Posted, c.Sent};
    for (MSG& m : act.Posted) {
      if ((m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) && m.lParam == 0) m.lParam = closeCentre(skin);
    }
    const HANDLE actor = CreateThread(nullptr, 0, ActWhileDecoding, &act, 0, nullptr);
    ASSERT_NE(actor, nullptr);
    skin.Repaint(SolidPng(60, 30, 0xFF00FF00));
    EXPECT_EQ(held.Done, 0) << "the wait lasted until the decode was done";
    // Whatever ended the wait, the new picture is not taken: the window keeps its own.
    if (IsWindow(host)) {
      EXPECT_EQ(skin.BackgroundImage.Width(), 100);
    }
    for (int round = 0; round < 200 && IsWindow(host); ++round) {
      PumpMessages();
      Sleep(1);
    }
    EXPECT_EQ(IsWindow(host) == FALSE, c.Closes);
    SetEvent(held.Release);
    while (MsgWaitForMultipleObjects(1, &actor, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) PumpMessages();
    CloseHandle(actor);
    // The dropped decode ends on its own thread and frees what it made.
    while (held.Done == 0) Sleep(1);
  }
  answering_decode_detail::Decode = seam;
  Held = nullptr;
}

// The decode runs on its own thread, into an image of that thread's, and the window's
// thread takes over that very image: it decodes nothing itself, and copies nothing either.
TEST_F(BackgroundTest, TheDecodedImageIsHandedOverAsTheDecodingThreadMadeIt) {
  struct Decoded {
    DWORD Thread = 0;
    GpImage* Handle = nullptr;
  };
  static Decoded decoded;
  const auto decoder = [](GdipImage& image, std::span<const std::uint8_t> bytes) -> GpImage* {
    decoded = {GetCurrentThreadId(), image.LoadFromMemory(bytes)};
    return decoded.Handle;
  };
  const std::vector<std::uint8_t> png = SolidPng(30, 20, kRed);
  GdipImage image;
  EXPECT_EQ(DecodeWhileAnswering(image, png, decoder), decoded.Handle);
  EXPECT_NE(decoded.Thread, GetCurrentThreadId());
  EXPECT_NE(decoded.Handle, nullptr);
  EXPECT_EQ(image.GetHandle(), decoded.Handle);
}

// Windows' decoder may put a picture's decoding off until it is first drawn, which would then
// happen on the window's thread: the window keeps only the pixels, decoded where the decode
// ran, in a bitmap that holds neither the file's bytes nor a decoder. Whether taken when the
// window is skinned or by a repaint, in every format offered, translucent pixels too.
TEST_F(BackgroundTest, TheWindowKeepsThePicturesPixelsOnlyAsItsFileHasThem) {
  const std::vector<Block> blocks = {{0, 0, 40, 30, 0xFF2060A0}, {5, 5, 10, 10, 0xFFF0E010}, {25, 12, 8, 8, 0xFF10C020}};
  std::vector<Block> translucent = blocks;
  translucent.push_back({30, 2, 6, 6, 0x80C04080});
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Picture;
  };
  const Case cases[] = {
      {"PNG", PictureOf(40, 30, translucent, kPngEncoder)},
      {"BMP", PictureOf(40, 30, blocks, kBmpEncoder)},
      {"GIF of two frames", [] {
         const std::string gif = BlankGif(40, 30, 2);
         return std::vector<std::uint8_t>(gif.begin(), gif.end());
       }()},
      {"JPEG", PictureOf(40, 30, blocks, kJpegEncoder)},
  };
  GUID memoryBitmap{};
  CLSIDFromString(L"{B96B3CAA-0728-11D3-9D7B-0000F81EF32E}", &memoryBitmap);
  for (const Case& c : cases) {
    ASSERT_FALSE(c.Picture.empty()) << c.Name;
    GdipImage file;  // the picture as its file gives it
    ASSERT_NE(file.LoadFromMemory(c.Picture), nullptr) << c.Name;
    for (const bool byRepaint : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Name << (byRepaint ? ", by a repaint" : ", when skinned"));
      SkinWindow skin;
      TestHostWindow host;
      if (byRepaint) {
        SkinWithTheme(skin, host, {.LayerAlpha = -1, .FrameStyle = 0});
        skin.Repaint(c.Picture);
      } else {
        skin.Create(host, {.Picture = c.Picture, .CaptionFlags = 0, .LayerAlpha = -1, .FrameStyle = 0});
      }
      const GdipImage& kept = skin.BackgroundImage;
      ASSERT_NE(kept.GetHandle(), nullptr);
      GUID format{};
      GdipGetImageRawFormat(kept.GetHandle(), &format);
      EXPECT_TRUE(IsEqualGUID(format, memoryBitmap)) << "a bitmap of pixels, not a file to decode";
      EXPECT_EQ(kept.GetStreamMemory(), nullptr) << "the file's bytes are not kept";
      ASSERT_EQ(kept.Width(), 40);
      ASSERT_EQ(kept.Height(), 30);
      for (int y = 0; y < 30; y += 3) {
        for (int x = 0; x < 40; x += 3) {
          EXPECT_TRUE(PixelNear(kept.GetPixel(x, y), file.GetPixel(x, y), 1)) << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(BackgroundTest, OnlyOpaqueWindowsGetARegion) {
  struct Case {
    int LayerAlpha, FrameStyle, Kind;
  };
  for (const Case c : {Case{-1, 5, COMPLEXREGION}, Case{-1, 0, SIMPLEREGION}, Case{255, 5, ERROR},
                       Case{-1, 1, ERROR}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.LayerAlpha << " style " << c.FrameStyle);
    SkinWindow skin;
    TestHostWindow host;  // 289 x 206
    SkinWithTheme(skin, host, {.LayerAlpha = c.LayerAlpha, .FrameStyle = c.FrameStyle});
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(host, region), c.Kind);
    if (c.Kind != ERROR) {
      // Made from (5, 5) to (285, 202); the window system leaves out the last column and
      // row of a rounded-rectangle region, so it covers the client rectangle exactly.
      RECT box{};
      GetRgnBox(region, &box);
      EXPECT_EQ(box.left, 5);
      EXPECT_EQ(box.top, 5);
      EXPECT_EQ(box.right, 284);
      EXPECT_EQ(box.bottom, 201);
    }
    DeleteObject(region);
  }
}
