// Text rendering: alignments, shadow and halo effects, alpha on translucent surfaces, GBK
// text, and the window title (placement, contrast, length, the glow fallback, WM_SETTEXT).
// Pixels are read back from a test surface or from a skinned window's frame surface.
#include <gtest/gtest.h>

#include <windows.h>

#include <uxtheme.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surface.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/gdip_string_format.h"
#include "ui/model/window_model.h"
#include "ui/render/colour.h"
#include "ui/render/glow_text.h"
#include "ui/render/text_contrast.h"
#include "ui/render/text_drawing.h"
#include "ui/render/title_text.h"
#include "ui/window/skin_window.h"

namespace {

// Channel readers for a packed 32-bit pixel with alpha in bits 24..31, red in 16..23, green in
// 8..15 and blue in 0..7; for 0x80FF4020 they give alpha 128, red 255, green 64 and blue 32.
int Alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
// Brightest and Darkest look only at the three colour channels and ignore alpha; the title tests
// use them to find white text or halo (high brightest) and black text or halo (low darkest).
int Brightest(std::uint32_t p) { return std::max({Red(p), Green(p), Blue(p)}); }
int Darkest(std::uint32_t p) { return std::min({Red(p), Green(p), Blue(p)}); }

// The smallest rectangle [Left, Right] x [Top, Bottom] holding every marked pixel.
struct Box {
  // Left and Top start huge and Right and Bottom start at -1, so the first Add sets all four edges
  // to that pixel; later calls only widen the box.
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  void Add(int x, int y) {
    Left = std::min(Left, x);
    Right = std::max(Right, x);
    Top = std::min(Top, y);
    Bottom = std::max(Bottom, y);
  }
  // Add always sets Right to a coordinate that is at least 0 here, so checking Right alone tells
  // whether any pixel was added.
  bool Empty() const { return Right < 0; }
};

// A rectangle of stored pixels (premultiplied ARGB), copied at once.
struct Pixels {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::uint32_t> Values;
  // Values is row-major from (Left, Top); for a grab at (33, 11) that is 100 wide, pixel (35, 12)
  // is index 1 * 100 + 2 = 102. Coordinates outside the grabbed rectangle are not checked.
  std::uint32_t At(int x, int y) const { return Values[static_cast<std::size_t>(y - Top) * Width + (x - Left)]; }
  // Two grabs are equal only when they share place, size and every stored value, so EXPECT_EQ on
  // grabs demands pixel-identical output.
  bool operator==(const Pixels& other) const = default;
};

// GoogleTest calls this to print a Pixels value in a failure message, so a failing comparison
// shows size and place rather than thousands of raw values.
void PrintTo(const Pixels& pixels, std::ostream* out) {
  *out << pixels.Width << " x " << pixels.Height << " pixels at (" << pixels.Left << ", " << pixels.Top << ")";
}

Pixels Grab(const Surface& surface, int left, int top, int width, int height) {
  // Both flushes make pending GDI and GDI+ drawing land in the DIB bits before they are read
  // directly from memory.
  GdiFlush();
  if (surface.Graphics) GdipFlush(surface.Graphics, FlushIntentionSync);
  DIBSECTION dib{};
  // GetObjectA on a DIB section fills the DIBSECTION, whose dsBm.bmBits points at the pixel memory
  // read below.
  GetObjectA(surface.Bitmap, sizeof dib, &dib);
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  Pixels pixels{left, top, width, height, {}};
  for (int y = top; y < top + height; ++y) {
    // A positive biHeight marks a bottom-up DIB, whose first stored row is the bottom one; in a
    // bitmap 206 rows high, y 0 is stored in row 205. A negative height is top-down, so y is used
    // as it is.
    const int row = dib.dsBmih.biHeight > 0 ? dib.dsBm.bmHeight - 1 - y : y;
    for (int x = left; x < left + width; ++x) {
      // Rows are taken as exactly bmWidth 32-bit pixels apart, and nothing checks bounds, so the
      // requested rectangle must lie inside the bitmap.
      pixels.Values.push_back(bits[static_cast<std::size_t>(row) * dib.dsBm.bmWidth + x]);
    }
  }
  return pixels;
}

// Copies the whole test surface with its origin at (0, 0), so grabs of two surfaces of the same
// size can be compared with ==.
Pixels Grab(const TestSurface& surface) {
  Pixels pixels{0, 0, surface.Width(), surface.Height(), {}};
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) pixels.Values.push_back(surface.Pixel(x, y));
  }
  return pixels;
}

// The pixels that differ between two grabs of the same rectangle.
Box Changed(const Pixels& before, const Pixels& after) {
  // Walks the rectangle of `before` and reads `after` at the same coordinates; the result is empty
  // when the two grabs match.
  Box box;
  for (int y = before.Top; y < before.Top + before.Height; ++y) {
    for (int x = before.Left; x < before.Left + before.Width; ++x) {
      if (before.At(x, y) != after.At(x, y)) box.Add(x, y);
    }
  }
  return box;
}

// On a surface left transparent, every pixel other than 0 was touched by the drawing, so the box
// bounds the glyphs and any effect around them.
Box Drawn(const TestSurface& surface) {
  Box box;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.Pixel(x, y) != 0) box.Add(x, y);
    }
  }
  return box;
}

// A transparent test surface whose graphics renders text like a window's frame surface.
struct TextSurface : TestSurface {
  TextSurface(int width, int height) : TestSurface(width, height) {
    // Anti-aliased, grid-fitted glyphs produce the partly covered edge pixels that the alpha,
    // fringe and halo checks below look at.
    GdipSetTextRenderingHint(Graphics(), TextRenderingHintAntiAliasGridFit);
  }
};

// Returns the engine's own record for the skin's window, so changes made through it act on the
// live window state.
WindowRecord& Record(const SkinWindow& skin) { return RecordOf(skin.WindowIndex); }

// Grabs the caption band of a skinned window's frame: the top 40 pixels.
Pixels CaptionBand(const SkinWindow& skin, int top = 0) {
  // Always spans the full window width and 40 rows starting at `top`, so the frame surface must be
  // at least top + 40 rows high.
  return Grab(Record(skin).FrameSurface, 0, top, skin.WindowSize.Width, 40);
}

// Sets OsMajorVersion for the life of the object.
class ForcedOsMajorVersion {
 public:
  // The destructor puts the saved value back, including when an ASSERT leaves the test early, so a
  // forced version never reaches later tests.
  explicit ForcedOsMajorVersion(int version) : saved_(OsMajorVersion) { OsMajorVersion = version; }
  ~ForcedOsMajorVersion() { OsMajorVersion = saved_; }

 private:
  int saved_;
};

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every test draws with DefaultFont, so the engine must be started and its font present; an
    // ASSERT failure in SetUp stops the test before its body runs.
    EnsureEngineStarted();
    ASSERT_NE(DefaultFont, nullptr);
  }
};

// 0xAARRGGBB layout: fully opaque red.
constexpr ARGB kRed = 0xFFFF0000;

}  // namespace

TEST_F(TextTest, AlignmentsPlaceTheTextAndCentreVerticallyByMeasurement) {
  const RectF rect = MakeRectF(20, 10, 200, 60);  // x 20..219, y 10..69
  struct Case {
    int alignment;
    int horizontal;  // 0 left, 1 centre, 2 right
    bool centredVertically;
  };
  // Alignment codes 0 to 2 are left, centre and right at the top; codes 3 to 5 are the same three
  // centred vertically.
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 0, true}, {4, 1, true}, {5, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    TextSurface surface(240, 80);
    DrawTextInRect(rect, surface.Graphics(), "Ab", DefaultFont, kRed, c.alignment);
    const Box box = Drawn(surface);
    ASSERT_FALSE(box.Empty());
    switch (c.horizontal) {
      case 0: EXPECT_NEAR(box.Left, 20, 2); break;
      // The centre of x 20..219 is 120, so the middle of the drawn box must lie within two pixels
      // of it.
      case 1: EXPECT_NEAR((box.Left + box.Right) / 2.0, 120, 2); break;
      default: EXPECT_NEAR(box.Right, 219, 2); break;
    }
    if (c.centredVertically) {
      // The rectangle spans y 10..69, whose middle is 40; the drawn box is the ink, not the line
      // box, so three pixels of slack are allowed.
      EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 40, 3) << "centred by the measured height";
    } else {
      // Top-aligned ink starts within six pixels of the rectangle's top at y 10; a centred line
      // would start lower.
      EXPECT_LT(box.Top, 16) << "left at the top";
    }
  }
}

TEST_F(TextTest, ShadowEffectsDrawOneShiftedCopyUnderTheText) {
  const RectF rect = MakeRectF(10, 10, 80, 20);
  TextSurface plain(100, 40);
  // The reference is the red text drawn with no effect; each shadow below is drawn in the same
  // red, so a correct shadow matches it shifted.
  DrawTextInRect(rect, plain.Graphics(), "Ab", DefaultFont, kRed);
  const Pixels text = Grab(plain);
  struct Case {
    int effect;
    int shift;  // where the copy lies: (shift, shift); 0 for no copy
  };
  // Effect 1 puts the copy one pixel up and to the left and effect 2 one pixel down and to the
  // right; with invisible text, effects 0 and 5 must leave the surface untouched.
  for (const Case& c : {Case{1, -1}, Case{2, 1}, Case{0, 0}, Case{5, 0}}) {
    SCOPED_TRACE(c.effect);
    // The text itself is invisible: only the effect remains.
    TextSurface effect(100, 40);
    DrawTextInRect(rect, effect.Graphics(), "Ab", DefaultFont, 0x00000000, 0, 0, 0, 0, c.effect, kRed);
    if (c.shift == 0) {
      EXPECT_TRUE(Drawn(effect).Empty());
      continue;
    }
    int differing = 0;
    // The loop skips a one-pixel border so that x - shift and y - shift stay inside the reference
    // grab, whose At has no bounds check; with shift -1, x 98 reads column 99.
    for (int y = 1; y < 39; ++y) {
      // With shift 1, the effect pixel at (11, 11) must equal the reference text pixel at (10,
      // 10).
      for (int x = 1; x < 99; ++x) differing += effect.Pixel(x, y) != text.At(x - c.shift, y - c.shift);
    }
    EXPECT_EQ(differing, 0) << "one copy of the text moved by one pixel";
  }

  // The text goes over its shadow: where the text is strong, blue wins over the red shadow.
  TextSurface both(100, 40);
  // Blue opaque text over a red effect-2 shadow; blue must win where the text alone is strong.
  DrawTextInRect(rect, both.Graphics(), "Ab", DefaultFont, 0xFF0000FF, 0, 0, 0, 0, 2, kRed);
  int strong = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Only pixels the plain text nearly covers (alpha of at least 200) are checked, because at
      // the glyph edges the shadow still shows through.
      if (Alpha(text.At(x, y)) >= 200) {
        ++strong;
        EXPECT_GT(Blue(both.Pixel(x, y)), Red(both.Pixel(x, y))) << x << "," << y;
      }
    }
  }
  // Without this check the loop above could pass with no pixels checked at all.
  EXPECT_GT(strong, 5);
}

TEST_F(TextTest, HaloTakesTheAutomaticColourUnlessOneIsGiven) {
  const RectF rect = MakeRectF(10, 10, 100, 17);
  TextSurface plain(120, 40);
  // The extent of the plain glyphs, drawn with the same rectangle and alignment 3, shows how far
  // the halo spreads beyond them.
  DrawTextInRect(rect, plain.Graphics(), "Halo", DefaultFont, kRed, 3);
  const Box glyphs = Drawn(plain);
  struct Case {
    const char* what;
    ARGB textColour;  // invisible, so that only the halo is drawn
    std::optional<ARGB> effectColour;
    std::uint32_t haloRgb;
  };
  // Each text colour has alpha 0, so only the halo is drawn; its RGB still chooses the automatic
  // halo: dark grey and black give white, white gives black.
  const Case cases[] = {
      {"dark text: white", 0x00000000, std::nullopt, 0xFFFFFF},
      {"light text: black", 0x00FFFFFF, std::nullopt, 0x000000},
      {"-1 is automatic", 0x00101010, AutomaticEffectColour, 0xFFFFFF},
      {"given colour", 0x00000000, kRed, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSurface surface(120, 40);
    DrawTextInRect(rect, surface.Graphics(), "Halo", DefaultFont, c.textColour, 3, 0, 0, 0, 3, c.effectColour);
    const Box halo = Drawn(surface);
    ASSERT_FALSE(halo.Empty());
    // A blurred halo must reach past the glyphs on at least one side: left, right or bottom.
    EXPECT_TRUE(halo.Left < glyphs.Left || halo.Right > glyphs.Right || halo.Bottom > glyphs.Bottom)
        << "the blur reaches beyond the glyphs";
    int strongest = 0;
    int otherColour = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 120; ++x) {
        const std::uint32_t p = surface.Pixel(x, y);
        const int a = Alpha(p);
        strongest = std::max(strongest, a);
        // Premultiplied: each channel is the halo's channel scaled by the alpha.
        for (int shift : {16, 8, 0}) {
          // Counts channels that are off by more than 2 from the expected halo colour scaled by
          // alpha; a white halo at alpha 128 should store 255 * 128 / 255 = 128 in each channel.
          otherColour += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                  static_cast<int>((c.haloRgb >> shift) & 0xFF) * a / 255) > 2;
        }
      }
    }
    EXPECT_EQ(otherColour, 0);
    // The peak alpha must lie between 21 and 254: the halo is visible but nowhere fully opaque.
    EXPECT_GT(strongest, 20);
    EXPECT_LT(strongest, 255) << "a soft halo";
  }
}

TEST_F(TextTest, TextKeepsPerPixelAlphaOnTranslucentSurfaces) {
  // Glyph edges must blend with what lies under them: no pixel loses alpha (a hole) and
  // none turns darker or lighter than both the text and the background (a fringe).
  struct Case {
    const char* what;
    ARGB background;
    ARGB text;
    int effect;
  };
  const Case cases[] = {
      {"white on transparent", 0x00000000, 0xFFFFFFFF, 0},
      {"white on translucent white", 0x80FFFFFF, 0xFFFFFFFF, 0},
      {"black on translucent black", 0x60000000, 0xE1000000, 0},
      {"translucent white on translucent blue", 0x800000FF, 0xE1FFFFFF, 0},
      {"haloed black on translucent white", 0x80FFFFFF, 0xE1000000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSurface surface(120, 30);
    surface.Clear(c.background);
    // The background is read back as it is stored, so unchanged pixels can be skipped by exact
    // comparison.
    const std::uint32_t under = surface.Pixel(0, 0);
    // Latin and CJK glyphs in one string, so both kinds of outline are checked.
    DrawTextInRect(MakeRectF(5, 5, 110, 20), surface.Graphics(), "Wg 一键", DefaultFont, c.text, 0, 0, 0, 0, c.effect);
    int changed = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 120; ++x) {
        const std::uint32_t p = surface.Pixel(x, y);
        if (p == under) continue;
        ++changed;
        const int a = Alpha(p);
        // A text pixel can only add coverage, so its alpha never drops below the background's; a
        // lower alpha would be a hole.
        ASSERT_GE(a, Alpha(under)) << x << "," << y << " no hole";
        // In premultiplied form no colour channel can exceed alpha.
        ASSERT_LE(std::max({Red(p), Green(p), Blue(p)}), a) << x << "," << y << " valid premultiplied";
        // The halo adds a third colour, so the range check between text and background applies
        // only without an effect.
        if (c.effect != 0) continue;
        // Straight colour of every channel between the background's and the text's (faint
        // pixels carry their colour only roughly).
        const int tolerance = 3 + 255 / a;
        for (int shift : {16, 8, 0}) {
          // Un-premultiplies the channel; a stored 64 at alpha 128 gives 64 * 255 / 128 = 127.
          const int value = static_cast<int>((p >> shift) & 0xFF) * 255 / a;
          const int text = static_cast<int>((c.text >> shift) & 0xFF);
          // A fully transparent background carries no colour, so the allowed range narrows to the
          // text's own channel.
          const int back = Alpha(under) ? static_cast<int>((c.background >> shift) & 0xFF) : text;
          ASSERT_GE(value, std::min(text, back) - tolerance) << x << "," << y << " fringe";
          ASSERT_LE(value, std::max(text, back) + tolerance) << x << "," << y << " fringe";
        }
      }
    }
    // Makes sure the text actually drew, so the checks above were not vacuous.
    EXPECT_GT(changed, 30);
  }
}

TEST_F(TextTest, GbkTextDrawsItsChineseGlyphs) {
  const RectF rect = MakeRectF(5, 5, 110, 20);
  TextSurface surface(120, 30);
  DrawTextInRect(rect, surface.Graphics(), "一键定位", DefaultFont, kRed);
  EXPECT_GT(surface.CountDrawn(0, 0, 120, 30), 100);
  const Box box = Drawn(surface);
  // Four full-width characters must span at least 40 pixels of ink.
  EXPECT_GE(box.Right - box.Left, 40) << "four full-width characters";

  // The same as the four characters given to GDI+ in UTF-16.
  TextSurface expected(120, 30);
  // The reference is drawn directly with GDI+, using a generic typographic format with its flags
  // cleared, the same rectangle and the same red.
  GdipStringFormat format;
  format.FromGenericTypographic();
  format.SetFlags(0);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(kRed, &brush);
  const GpRectF layout{rect.X, rect.Y, rect.Width, rect.Height};
  // The UTF-16 string holds exactly four code units.
  GdipDrawString(expected.Graphics(), L"\u4e00\u952e\u5b9a\u4f4d", 4, DefaultFont, &layout, format.GetHandle(), brush);
  GdipDeleteBrush(brush);
  // Pixel-identical surfaces mean the narrow string reached GDI+ as these same four characters,
  // with the same layout.
  EXPECT_EQ(Grab(surface), Grab(expected));
}

TEST_F(TextTest, ACarriageReturnBeforeALineFeedIsOneLineBreak) {
  const RectF rect = MakeRectF(5, 5, 110, 50);
  TextSurface crlf(120, 60);
  TextSurface lf(120, 60);
  // Each CR LF pair must count as one break, leaving one blank line as two LFs do; a CR counted as
  // a break of its own would push "Cd" lower.
  DrawTextInRect(rect, crlf.Graphics(), "Ab\r\n\r\nCd", DefaultFont, kRed);
  DrawTextInRect(rect, lf.Graphics(), "Ab\n\nCd", DefaultFont, kRed);
  EXPECT_EQ(Grab(crlf), Grab(lf));
}

TEST_F(TextTest, AreaIsDarkOnlyWhenAllThreeSamplesAre) {
  SkinWindow skin;
  TestHostWindow host;
  // Dark background with a light stripe at x 140..159 (rows 0..99) and a red one (one bright
  // channel) at x 40..59.
  skin.OnBackgroundPainted = [](HWND, GpGraphics* graphics, HDC, int, int) {
    GpSolidFill* light = nullptr;
    GpSolidFill* red = nullptr;
    GdipCreateSolidFill(0xFFE0E0E0, &light);
    GdipCreateSolidFill(0xFFFF0000, &red);
    GdipFillRectangleI(graphics, light, 140, 0, 20, 100);
    GdipFillRectangleI(graphics, red, 40, 0, 20, 206);
    GdipDeleteBrush(light);
    GdipDeleteBrush(red);
  };
  // 0x00303030 is a dark grey, so everywhere outside the stripes counts as dark.
  skin.Create(host, {.ThemeColour = 0x00303030, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
  struct Case {
    RectF rect;
    bool dark;
    const char* what;
  };
  // From the cases, the samples lie at 20, 50 and 80 percent of the width on the middle row: {20,
  // 50, 100, 20} samples x 40, 70 and 100 at y 60. One bright channel, as in the red stripe, still
  // counts as dark, and a single light sample makes the whole area light.
  const Case cases[] = {
      {{20, 50, 100, 20}, true, "samples at 40 (red), 70, 100"},
      {{100, 50, 100, 20}, false, "samples at 120, 150 (light), 180"},
      {{100, 90, 100, 20}, true, "middle line at 100, below the light stripe"},
      {{100, 50, 60, 20}, false, "only the last sample light (148)"},
      {{200, 50, 200, 20}, false, "samples beyond the surface count as light"},
      {{20, 300, 100, 20}, false, "below the surface"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAreaDark(skin.WindowIndex, c.rect), c.dark) << c.what;
  // Window index 0 names no window, and that reads as not dark.
  EXPECT_FALSE(IsAreaDark(0, MakeRectF(20, 50, 100, 20))) << "no window";
}

TEST_F(TextTest, TitleSitsInItsRectangle) {
  struct Case {
    const char* what;
    int captionFlags;
    bool maximised;
    int left, top, rightGap;  // rightGap: pixels between the title's end and the window's right edge
  };
  // Title only: the title starts at 13, 11 and ends 10 pixels short of the right edge. The default
  // flags add the icon (start 33) and two 28-pixel buttons plus 11 at the right. Maximised, the
  // insets shrink to 8, 6 and 5.
  const Case cases[] = {
      {"title only", CaptionTitle | CaptionFlagsAsGiven, false, 13, 11, 10},
      {"icon, close and minimise", 0, false, 33, 11, 10 + 28 * 2 + 11},
      {"maximised, close", CaptionTitle | CaptionClose | CaptionFlagsAsGiven, true, 8, 6, 5 + 28 + 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkinWindow skin;
    // The host's style decides which caption buttons the default flags produce: minimise here,
    // maximise and close for the maximised case.
    TestHostWindow host(289, 206, c.maximised ? WS_POPUP | WS_MAXIMIZEBOX : WS_POPUP | WS_MINIMIZEBOX);
    if (c.maximised) ShowWindow(host, SW_MAXIMIZE);
    SkinOptions options{.ThemeColour = 0x00E0E0E0, .LayerAlpha = 255, .FixedSize = 1};
    // A captionFlags of 0 leaves the option's default, which for the second case gives the icon,
    // close and minimise.
    if (c.captionFlags) options.CaptionFlags = c.captionFlags;
    skin.Create(host, options);
    const int width = skin.WindowSize.Width;
    // TitleRect takes the number of caption buttons, which narrows the title from the right.
    const RectF t = TitleRect(Record(skin), static_cast<int>(skin.CaptionButtons.size()));
    EXPECT_EQ(t.X, c.left);
    EXPECT_EQ(t.Y, c.top);
    EXPECT_EQ(t.Height, 17);
    EXPECT_EQ(t.X + t.Width, width - c.rightGap);

    // An empty title restores the bare caption background, which becomes the baseline for Changed.
    skin.DrawTitle("", true, false);
    const Pixels background = CaptionBand(skin);
    // Two hundred 'M's are far wider than any title rectangle here, so the drawing shows how the
    // text is clipped at the rectangle's right end.
    skin.DrawTitle(std::string(200, 'M'), true, false);
    const Box title = Changed(background, CaptionBand(skin));
    ASSERT_FALSE(title.Empty());
    EXPECT_GE(title.Left, c.left) << "nothing left of the rectangle, not even the halo";
    EXPECT_LE(title.Left, c.left + 2);
    EXPECT_GE(title.Top, c.top);
    // The rectangle is 17 pixels high, so rows top..top + 16 are the only ones the title may
    // touch.
    EXPECT_LE(title.Bottom, c.top + 16);
    EXPECT_LE(title.Right, width - c.rightGap - 1);
    // The ink must reach to within 16 pixels of the right end: the long title is clipped, not cut
    // short far before it.
    EXPECT_GE(title.Right, width - c.rightGap - 16) << "a long title fills the rectangle";

    // Restoring the background takes the whole title away again.
    skin.DrawTitle("", true, false);
    EXPECT_EQ(CaptionBand(skin), background);
  }
}

TEST_F(TextTest, TitleIsWhiteOverDarkAndBlackOverLightWithTheOppositeHalo) {
  struct Case {
    const char* what;
    std::uint32_t theme;  // 0x00BBGGRR, grey
    bool lightStripe;     // light under the sample at 80 % of the title rectangle
    bool whiteText;
  };
  // The third case has a dark theme, but the stripe lies under the last of the three samples, so
  // the area reads as light and the title turns black.
  const Case cases[] = {
      {"dark", 0x00303030, false, true},
      {"light", 0x00E0E0E0, false, false},
      {"two of three samples dark", 0x00303030, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkinWindow skin;
    TestHostWindow host;
    if (c.lightStripe) {
      // The title rectangle is {33, 11, 179, 17}: the last sample lies at x 176.
      skin.OnBackgroundPainted = [](HWND, GpGraphics* graphics, HDC, int, int) {
        GpSolidFill* light = nullptr;
        GdipCreateSolidFill(0xFFE0E0E0, &light);
        GdipFillRectangleI(graphics, light, 170, 0, 12, 40);
        GdipDeleteBrush(light);
      };
    }
    skin.Create(host, {.ThemeColour = c.theme, .LayerAlpha = 255, .FixedSize = 1});
    skin.DrawTitle("Morvane", true, false);
    // The text lies well left of the stripe.
    const Pixels title = Grab(Record(skin).FrameSurface, 33, 11, 100, 17);
    int brightest = 0;
    int darkest = 255;
    for (std::uint32_t p : title.Values) {
      brightest = std::max(brightest, Brightest(p));
      darkest = std::min(darkest, Darkest(p));
    }
    // The theme is an even grey, so its blue byte is the level of every channel: 0x30 (48) or 0xE0
    // (224).
    const int ground = static_cast<int>(c.theme & 0xFF);
    if (c.whiteText) {
      EXPECT_GT(brightest, 0xD8) << "white text";
      // Over 0x30, the black halo must bring some channel below 40.
      EXPECT_LT(darkest, ground - 8) << "black halo";
    } else {
      EXPECT_LT(darkest, 0x40) << "black text";
      EXPECT_GT(brightest, ground + 4) << "white halo";
      // Over a dark ground, the brightest value staying under 0xC0 shows that no white text was
      // drawn; over 0xE0 the background alone would fail this check.
      if (ground < 0x80) {
        EXPECT_LT(brightest, 0xC0) << "no white text";
      }
    }
  }
}

TEST_F(TextTest, TitleKeepsTheAlphaOfATranslucentWindow) {
  SkinWindow skin;
  TestHostWindow host;
  // LayerAlpha 120 leaves the caption background at alpha 120, so the title may only raise alpha,
  // never lower it.
  skin.Create(host, {.ThemeColour = 0x00E0E0E0, .LayerAlpha = 120, .FixedSize = 1});
  skin.DrawTitle("Morvane 一键定位", true, false);
  const Pixels title = Grab(Record(skin).FrameSurface, 33, 11, 179, 17);
  int changed = 0;
  for (std::uint32_t p : title.Values) {
    // Counts pixels that the text or its halo touched; more than 50 must change.
    changed += Alpha(p) != 120;
    ASSERT_GE(Alpha(p), 120) << "no hole through the background";
    // The pixel must stay valid premultiplied: no colour channel above alpha.
    ASSERT_LE(Brightest(p), Alpha(p));
  }
  EXPECT_GT(changed, 50);
}

TEST_F(TextTest, TitleShowsOnlyItsFirst255Bytes) {
  SkinWindow skin;
  // A 1250-pixel-wide host leaves room for 255 'i's, so dropped bytes are due to the byte limit,
  // not the width.
  TestHostWindow host(1250, 100);
  skin.Create(host, {.ThemeColour = 0x00E0E0E0, .CaptionFlags = CaptionTitle | CaptionFlagsAsGiven, .LayerAlpha = 255,
                     .FixedSize = 1});
  auto look = [&](const std::string& title) {
    skin.DrawTitle(title, true, false);
    return CaptionBand(skin);
  };
  const std::string narrow(254, 'i');
  // Byte 255 still shows, so the limit is not lower than 255.
  ASSERT_NE(look(narrow), look(narrow + "i")) << "the window shows every byte of these titles";
  // Bytes after the 255th change nothing.
  EXPECT_EQ(look(narrow + "i" + "WWWW"), look(narrow + "i"));
  // Byte 255 is the first half of a double-byte character: it is dropped with its second half.
  EXPECT_EQ(look(narrow + "一一"), look(narrow));
}

TEST_F(TextTest, TitleWithoutRoomDrawsNothing) {
  // Title and close button: the title rectangle is 62 pixels narrower than the window.
  for (int width : {62, 61}) {
    SCOPED_TRACE(width);
    SkinWindow skin;
    TestHostWindow host(width, 100);
    skin.Create(host, {.ThemeColour = 0x00E0E0E0, .CaptionFlags = CaptionTitle | CaptionClose | CaptionFlagsAsGiven,
                       .LayerAlpha = 255, .FixedSize = 1});
    ASSERT_LE(TitleRect(Record(skin), 1).Width, 0);
    // Marks where a restore would show.
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFFFF00FF, &brush);
    // The magenta fill covers the caption band, so any background restore or any title drawing
    // would show as a change.
    GdipFillRectangleI(Record(skin).FrameSurface.Graphics, brush, 0, 0, width, 40);
    GdipDeleteBrush(brush);
    const Pixels before = CaptionBand(skin);
    // Even with the last argument set, the band must remain exactly as it was.
    skin.DrawTitle("Title", true, true);
    EXPECT_EQ(CaptionBand(skin), before);
  }
}

TEST_F(TextTest, GlowTitleFallsBackToPlainTextWithoutThemeData) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = 0x00303030, .LayerAlpha = 255, .FixedSize = 1});
  // The fallback can only be reached when the TextStyle theme data cannot be opened, so the test
  // is skipped otherwise.
  if (HTHEME theme = OpenThemeData(host, L"TextStyle")) {
    CloseThemeData(theme);
    GTEST_SKIP() << "this system has visual-style theme data";
  }
  const RectF t = TitleRect(Record(skin), static_cast<int>(skin.CaptionButtons.size()));
  // The GDI object count is taken before the call, so a failed glow attempt must leave no objects
  // behind.
  const int objects = GdiObjectCount();
  EXPECT_FALSE(DrawGlowText(host, Record(skin).FrameSurface.Dc, "Morvane", t, 4));
  EXPECT_EQ(GdiObjectCount(), objects) << "nothing created";

  skin.DrawTitle("Morvane", true, false);
  const Pixels plain = CaptionBand(skin);
  skin.DrawTitle("", true, false);
  const Pixels empty = CaptionBand(skin);
  // With OsMajorVersion forced to 5, the title must come out as the plain drawing taken above.
  ForcedOsMajorVersion xpFamily(5);
  skin.DrawTitle("Morvane", true, false);
  EXPECT_EQ(CaptionBand(skin), plain) << "the plain title";
  // The plain title must differ from the empty one, or the comparison above would prove nothing.
  EXPECT_NE(plain, empty);
}

TEST_F(TextTest, SetTextRestoresDrawsAndShowsTheTitle) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = 0x00303030, .LayerAlpha = 255, .FixedSize = 1});
  WindowRecord& record = Record(skin);
  // A mark inside the title rectangle, right of any text.
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFFFF00FF, &brush);
  // The mark covers x 200..204 and y 15..19, inside the title rectangle {33, 11, 179, 17}, which
  // ends at x 211.
  GdipFillRectangleI(record.FrameSurface.Graphics, brush, 200, 15, 5, 5);
  GdipDeleteBrush(brush);
  const Pixels oldTitle = CaptionBand(skin);

  // WM_SETTEXT reaches the skinned window, which restores the background, draws the new title and
  // presents it.
  SetWindowTextA(host, "New title");
  const Pixels shown = CaptionBand(skin);
  EXPECT_NE(shown, oldTitle);
  // The rightmost change is the mark's last column at x 204, so the restore wiped the mark and
  // nothing right of the title rectangle changed.
  EXPECT_EQ(Changed(oldTitle, shown).Right, 204) << "the mark is gone; nothing right of the title rectangle changed";
  // The presented surface matches the frame band, so the new title was shown as well as drawn.
  EXPECT_EQ(Grab(Record(skin).PresentSurface, 0, 0, skin.WindowSize.Width, 40), shown) << "shown";

  skin.DrawTitle("New title", true, false);
  EXPECT_EQ(CaptionBand(skin), shown) << "the same as a title drawn over the background";
}

TEST_F(TextTest, TitleIsDrawnWholeAndGivesTheCallersClipBack) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = 0x00303030, .LayerAlpha = 255, .FixedSize = 1});
  GpGraphics* graphics = Record(skin).FrameSurface.Graphics;
  skin.DrawTitle("Morvane", true, false);
  const Pixels whole = CaptionBand(skin);
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "drawn and shown" : "drawn");
    skin.DrawTitle("", true, false);
    // A caller painting elsewhere (a control, say) has the frame clipped to its own area.
    GdipSetClipRectI(graphics, 100, 100, 50, 40, CombineModeReplace);
    // The caller's clip lies at rows 100..139, entirely below the caption band, so a title drawn
    // within that clip would leave the band empty; matching `whole` shows the title was drawn in
    // full anyway.
    skin.DrawTitle("Morvane", true, present);
    EXPECT_EQ(CaptionBand(skin), whole);
    GpRect clip{};
    GdipGetClipBoundsI(graphics, &clip);
    EXPECT_EQ(clip.X, 100);
    EXPECT_EQ(clip.Y, 100);
    EXPECT_EQ(clip.Width, 50);
    EXPECT_EQ(clip.Height, 40);
    // Removes the clip before the next pass, so the empty-title restore there draws in full.
    GdipResetClip(graphics);
  }
}
