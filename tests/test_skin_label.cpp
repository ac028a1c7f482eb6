// The drawn label: its default look, automatic contrast, gradient background, outlines,
// its own font, and showing changes at once. Pixels are read back from the frame surface
// of a skinned window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_label.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/gdip_font.h"
#include "ui/model/window_model.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/window/skin_window.h"

namespace {

// Channel extractors read a surface pixel as 0x00RRGGBB, with red in bits 16 to 23, green in 8 to
// 15 and blue in 0 to 7; the light theme's 0x00E0E0E0 gives 224 in each.
int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
// Brightest and Darkest ignore hue: grey 0x303030 gives 48 for both, pure red gives 255 and 0, so
// one threshold works for black, white or coloured drawing.
int Brightest(std::uint32_t p) { return std::max({Red(p), Green(p), Blue(p)}); }
int Darkest(std::uint32_t p) { return std::min({Red(p), Green(p), Blue(p)}); }

constexpr std::uint32_t kLight = 0x00E0E0E0;  // theme colours, 0x00BBGGRR
constexpr std::uint32_t kDark = 0x00303030;
// Every test puts the label at columns 40 to 239 and rows 60 to 89; Area then grabs columns 36 to
// 243 and rows 56 to 93.
constexpr int kLabelX = 40, kLabelY = 60, kLabelW = 200, kLabelH = 30;

// A rectangle of a surface's pixels, copied at once.
struct Pixels {
  // Left and Top are surface coordinates of the first pixel, and Values holds Width pixels per
  // row, rows in order from the top.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::uint32_t> Values;
  // At maps surface coordinates back into the row-major vector, so callers must pass points inside
  // the rectangle; with Left 36, Top 56 and Width 208, pixel (40, 60) is index 4 * 208 + 4 = 836.
  std::uint32_t At(int x, int y) const { return Values[static_cast<std::size_t>(y - Top) * Width + (x - Left)]; }
  // Defaulted equality compares the rectangle and every pixel, so two grabs are equal only when
  // nothing in the area changed; tests use it to show that a step drew nothing.
  bool operator==(const Pixels& other) const = default;
};

Pixels Grab(const Surface& surface, int left, int top, int width, int height) {
  Pixels pixels{left, top, width, height, {}};
  for (int y = top; y < top + height; ++y) {
    // Pixels are read one at a time, row by row, which gives exactly the order At expects.
    for (int x = left; x < left + width; ++x) pixels.Values.push_back(SurfacePixel(surface, x, y));
  }
  return pixels;
}

// What changed between two grabs of the same rectangle: its bounding box and the darkest
// and brightest channel among the changed pixels.
struct Change {
  // The starting values are sentinels that the first changed pixel replaces through min and max;
  // when nothing changed they stay as they are and Count is 0, so check Empty before using the
  // box.
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  int Count = 0;
  int Darkest = 255, Brightest = 0;
  bool Empty() const { return Count == 0; }
};

// Compare walks the rectangle of before and reads after at the same coordinates, so both grabs
// must cover the same area; Darkest and Brightest are taken from the new pixel, the colour that
// was drawn.
Change Compare(const Pixels& before, const Pixels& after) {
  Change change;
  for (int y = before.Top; y < before.Top + before.Height; ++y) {
    for (int x = before.Left; x < before.Left + before.Width; ++x) {
      const std::uint32_t p = after.At(x, y);
      if (p == before.At(x, y)) continue;
      ++change.Count;
      change.Left = std::min(change.Left, x);
      change.Right = std::max(change.Right, x);
      change.Top = std::min(change.Top, y);
      change.Bottom = std::max(change.Bottom, y);
      change.Darkest = std::min(change.Darkest, Darkest(p));
      change.Brightest = std::max(change.Brightest, Brightest(p));
    }
  }
  return change;
}

// A skinned, layered test window of one theme colour, with no caption.
struct LabelWindow {
  explicit LabelWindow(std::uint32_t theme) {
    // CaptionFlags 0 registers no caption buttons or icon, so only the label changes the area;
    // LayerAlpha 255 makes the window layered, with a present surface.
    skin.Create(host, {.ThemeColour = theme, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
  }
  // The record is looked up by the skin's current index on each call, so it follows any
  // renumbering of windows.
  WindowRecord& Record() const { return RecordOf(skin.WindowIndex); }
  const Surface& Frame() const { return Record().FrameSurface; }
  // The frame around the label's place, with a margin of 4 pixels.
  Pixels Area() const { return Grab(Frame(), kLabelX - 4, kLabelY - 4, kLabelW + 8, kLabelH + 8); }

  // skin is declared before host, so host is destroyed first and detaches the skin while the
  // SkinWindow object still exists.
  SkinWindow skin;
  TestHostWindow host;
};

// Holds every font pointer passed to the delete hook, in order, so tests can check which fonts
// were released and how often.
std::vector<GpFont*> gDeletedFonts;
// Has the GDI+ delete signature so it can stand in for FontDeleteCall; it logs the pointer and
// still deletes the font.
GpStatus WINGDIPAPI RecordFontDelete(GpFont* font) {
  gDeletedFonts.push_back(font);
  return GdipDeleteFont(font);
}

// Records the font deletions while it lives, from none.
struct FontDeleteWatch {
  // Clears the log first, so a test sees only the deletions made while this watch lives.
  FontDeleteWatch() {
    gDeletedFonts.clear();
    FontDeleteCall = RecordFontDelete;
  }
  // Restoring the plain delete keeps later tests from writing to the log; tests declare the watch
  // first, so it is destroyed after their labels and windows.
  ~FontDeleteWatch() { FontDeleteCall = GdipDeleteFont; }
};

class LabelTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    // Several tests compare against DefaultFont, so without it they stop here instead of failing
    // further on.
    ASSERT_NE(DefaultFont, nullptr);
  }
};

}  // namespace

TEST_F(LabelTest, DefaultLabelDrawsBlackTextAt230InsetLeftAlignedAndVerticallyCentred) {
  struct Case {
    const char* what;
    std::string text;
  };
  // A Latin string and a Chinese one check that the default font draws visible glyphs for both
  // scripts.
  const Case cases[] = {{"latin", "Label & Text"}, {"chinese", "一键定位"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelWindow window(kLight);
    // The empty window, grabbed before the label exists, is the baseline that Compare measures the
    // text against.
    const Pixels empty = window.Area();
    SkinLabel label;
    ASSERT_GT(label.Create(window.host, c.text, kLabelX, kLabelY, kLabelW, kLabelH), 0);
    EXPECT_EQ(label.GetFont(), DefaultFont);
    // 0xE6000000 is black at alpha 0xE6, which is 230.
    EXPECT_EQ(label.GetTextColour(), 0xE6000000u);
    const Pixels drawn = window.Area();
    const Change text = Compare(empty, drawn);
    ASSERT_GT(text.Count, 40) << "visible glyphs";
    // Nothing outside the text: no background, no outline, nothing in the 2-pixel inset.
    EXPECT_GE(text.Left, kLabelX + 2);
    // Changed pixels may start only 2 to 5 pixels right of the label's left edge, i.e. at x 42 to
    // 45.
    EXPECT_LE(text.Left, kLabelX + 5) << "left-aligned";
    EXPECT_GE(text.Top, kLabelY + 2);
    EXPECT_LE(text.Bottom, kLabelY + kLabelH - 3);
    // The middle of the changed rows must lie within 3 pixels of row 75, the label's vertical
    // centre.
    EXPECT_NEAR((text.Top + text.Bottom) / 2.0, kLabelY + kLabelH / 2.0, 3) << "centred vertically";
    // Full glyph coverage: black at alpha 230 over 0xE0 leaves 0xE0 * 25 / 255 = 22.
    EXPECT_NEAR(text.Darkest, 22, 4);

    // The window's own full repaint draws the label the same way (composite mode).
    window.skin.Repaint();
    // A second blend of the semi-transparent text would darken the glyphs further, so equality
    // also shows that the repaint draws the label exactly once.
    EXPECT_EQ(window.Area(), drawn);
  }
}

TEST_F(LabelTest, AutoContrastPicksWhiteOverDarkAndBlackOverLightAtTheNextPaint) {
  struct Case {
    const char* what;
    std::uint32_t theme;
    ARGB colour;
  };
  // Over the dark theme the label must choose white, over the light theme black, each with alpha
  // 0xE6.
  const Case cases[] = {{"dark", kDark, 0xE6FFFFFFu}, {"light", kLight, 0xE6000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelWindow window(c.theme);
    const Pixels empty = window.Area();
    SkinLabel label;
    label.Create(window.host, "", kLabelX, kLabelY, kLabelW, kLabelH);
    label.SetTextColour(0x80FF0000u);  // red at alpha 128: only the alpha must survive
    // AutoContrast returns the new setting, and the colour stays as set until the next paint.
    EXPECT_EQ(label.AutoContrast(1), 1);
    EXPECT_EQ(window.Area(), empty) << "switching it on draws nothing by itself";
    EXPECT_EQ(label.GetTextColour(), 0x80FF0000u);

    // Setting the text paints, and that paint picks the contrast colour: its RGB comes from the
    // case and the alpha 0x80 set earlier survives, e.g. 0x80FFFFFF over the dark theme.
    EXPECT_EQ(label.Text("Contrast"), "Contrast");
    EXPECT_EQ(label.GetTextColour(), (0x80000000u | (c.colour & 0x00FFFFFFu)));
    const Change text = Compare(empty, window.Area());
    ASSERT_FALSE(text.Empty());
    if (c.colour == 0xE6FFFFFFu) {
      // White text over 0x30 must raise some changed channel above 98.
      EXPECT_GT(text.Brightest, 0x30 + 50) << "white text";
    } else {
      // Black text over 0xE0 must drop some changed channel below 174.
      EXPECT_LT(text.Darkest, 0xE0 - 50) << "black text";
    }
  }
}

TEST_F(LabelTest, GradientBackgroundRunsFromStartToEndAndMinusOneIsTransparent) {
  // ColourToArgb takes 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue.
  const ARGB red = ColourToArgb(0x0000FF);   // 0xFEFF0000
  const ARGB blue = ColourToArgb(0xFF0000);  // 0xFE0000FF
  struct Case {
    const char* what;
    int mode;
    ARGB start, end;
    bool drawn;
  };
  // With both colours LabelTransparentColour nothing is drawn, whichever direction is chosen.
  const Case cases[] = {
      {"vertical, both -1", draw::GradientVertical, LabelTransparentColour, LabelTransparentColour, false},
      {"horizontal, both -1", draw::GradientHorizontal, LabelTransparentColour, LabelTransparentColour, false},
      {"horizontal red to blue", draw::GradientHorizontal, red, blue, true},
      {"vertical red to blue", draw::GradientVertical, red, blue, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelWindow window(kLight);
    const Pixels empty = window.Area();
    SkinLabel label;
    label.Create(window.host, "", kLabelX, kLabelY, kLabelW, kLabelH,
                 {.GradientMode = c.mode, .GradientStart = c.start, .GradientEnd = c.end});
    const Pixels drawn = window.Area();
    if (!c.drawn) {
      EXPECT_EQ(drawn, empty);
      continue;
    }
    const int right = kLabelX + kLabelW - 2;  // the last column and row stay unfilled
    const int bottom = kLabelY + kLabelH - 2;
    const bool horizontal = c.mode == draw::GradientHorizontal;
    const std::uint32_t first = drawn.At(kLabelX, kLabelY);
    // The last pixel is read along the gradient's direction: column 238 for horizontal, row 88 for
    // vertical.
    const std::uint32_t last = horizontal ? drawn.At(right, kLabelY) : drawn.At(kLabelX, bottom);
    // The first pixel must be close to pure red and the last close to pure blue, within 25 of 255
    // and 0.
    EXPECT_GT(Red(first), 230);
    EXPECT_LT(Blue(first), 30);
    EXPECT_GT(Blue(last), 230);
    EXPECT_LT(Red(last), 30);
    // Along the other direction the colour does not change.
    EXPECT_EQ(drawn.At(kLabelX, kLabelY), horizontal ? drawn.At(kLabelX, bottom) : drawn.At(right, kLabelY));
    // Column 239 and row 89 stay as the empty window had them.
    EXPECT_EQ(drawn.At(kLabelX + kLabelW - 1, kLabelY + 5), empty.At(kLabelX + kLabelW - 1, kLabelY + 5));
    EXPECT_EQ(drawn.At(kLabelX + 5, kLabelY + kLabelH - 1), empty.At(kLabelX + 5, kLabelY + kLabelH - 1));
  }

  // The property operations redraw: the gradient goes again when its colours become -1.
  LabelWindow window(kLight);
  const Pixels empty = window.Area();
  SkinLabel label;
  label.Create(window.host, "", kLabelX, kLabelY, kLabelW, kLabelH);
  // GradientMode returns the mode it set; without options the colours start as
  // LabelTransparentColour, so a mode alone paints nothing.
  EXPECT_EQ(label.GradientMode(draw::GradientVertical), draw::GradientVertical);
  EXPECT_EQ(window.Area(), empty) << "-1 colours";
  label.GradientStart(red);
  label.GradientEnd(blue);
  // Once both colours are set, the gradient is on the frame at once, red at its start.
  EXPECT_GT(Red(SurfacePixel(window.Frame(), kLabelX + 5, kLabelY)), 230);
  label.GradientStart(LabelTransparentColour);
  label.GradientEnd(LabelTransparentColour);
  EXPECT_EQ(window.Area(), empty);
}

TEST_F(LabelTest, BorderKindsDrawTheirOutlines) {
  // Outlines sit on the label's outermost pixels: columns 40 and 239, rows 60 and 89.
  const int top = kLabelY, left = kLabelX, right = kLabelX + kLabelW - 1, bottom = kLabelY + kLabelH - 1;
  struct Case {
    const char* what;
    ARGB border;
  };
  const Case cases[] = {
      {"sunken", draw::OutlineSunken},
      {"raised", draw::OutlineRaised},
      {"dashed", draw::OutlineDashed},
      {"a colour", ColourToArgb(0x0000FF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelWindow window(kLight);
    const Pixels empty = window.Area();
    SkinLabel label;
    label.Create(window.host, "", kLabelX, kLabelY, kLabelW, kLabelH, {.Border = c.border});
    const Pixels drawn = window.Area();
    const Change outline = Compare(empty, drawn);
    ASSERT_FALSE(outline.Empty());
    EXPECT_GE(outline.Left, left);
    EXPECT_GE(outline.Top, top);
    EXPECT_LE(outline.Right, right);
    EXPECT_LE(outline.Bottom, bottom);
    // A pixel 20 right and 10 down from the corner must be untouched, so only the edges were
    // drawn.
    EXPECT_EQ(drawn.At(left + 20, top + 10), empty.At(left + 20, top + 10)) << "the inside stays clear";
    // Pixels of the top row, from the second to the one before the last.
    int darker = 0, unchanged = 0;
    // darker counts top-row pixels whose darkest channel is more than 20 below 0xE0; unchanged
    // counts pixels equal to the empty window's. Each comparison adds 0 or 1.
    for (int x = left + 1; x < right; ++x) {
      const std::uint32_t p = drawn.At(x, top);
      darker += Darkest(p) < 0xE0 - 20;
      unchanged += p == empty.At(x, top);
    }
    // 198 pixels, from column 41 to column 238.
    const int row = right - left - 1;
    switch (c.border) {
      case draw::OutlineSunken:
        // Sunken means the top and left edges are dark and the bottom and right edges at least as
        // light as the background.
        EXPECT_EQ(darker, row) << "dark top";
        EXPECT_LT(Darkest(drawn.At(left, top + 10)), 0xE0 - 20) << "dark left";
        EXPECT_GE(Darkest(drawn.At(left + 10, bottom)), 0xE0) << "light bottom";
        EXPECT_GE(Darkest(drawn.At(right, top + 10)), 0xE0) << "light right";
        break;
      case draw::OutlineRaised:
        // Raised is the reverse: no dark pixel on the top edge, and a dark bottom edge.
        EXPECT_EQ(darker, 0) << "light top";
        EXPECT_LT(Darkest(drawn.At(left + 10, bottom)), 0xE0 - 20) << "dark bottom";
        break;
      case draw::OutlineDashed:
        // Dashes need more than 66 dark pixels and more than 33 unchanged ones in the counted row.
        EXPECT_GT(darker, row / 3) << "dashes";
        EXPECT_GT(unchanged, row / 6) << "gaps between the dashes";
        break;
      // Any other border value is a plain colour, here red, and it must be the same pixel on the
      // top, bottom and right edges.
      default: {
        const std::uint32_t p = drawn.At(left + 10, top);
        EXPECT_GT(Red(p), 230);
        EXPECT_LT(Green(p), 30);
        EXPECT_EQ(drawn.At(left + 10, bottom), p);
        EXPECT_EQ(drawn.At(right, top + 10), p);
      }
    }
  }
}

TEST_F(LabelTest, ChangesShowAtOnceWithoutAFade) {
  LabelWindow window(kLight);
  // Controls are animated in this window, so the checks show that label changes skip the fade even
  // where fades are on.
  ASSERT_EQ(window.Record().AnimateControls, 1);
  SkinLabel label;
  label.Create(window.host, "First", kLabelX, kLabelY, kLabelW, kLabelH, {.Border = draw::OutlineSunken});
  label.Text("Second text");
  label.SetTextColour(ColourToArgb(0x0000FF));
  label.GradientMode(draw::GradientHorizontal);
  label.GradientStart(ColourToArgb(0x00FFFF, 120));
  EXPECT_TRUE(window.Record().ControlTimers.empty()) << "no fade timer";
  // What the label drew is on the layered window's present surface already.
  EXPECT_EQ(Grab(window.Record().PresentSurface, kLabelX, kLabelY, kLabelW, kLabelH),
            Grab(window.Frame(), kLabelX, kLabelY, kLabelW, kLabelH));
  // The new text replaced the old one: the label looks as one created like this.
  const Pixels changed = window.Area();
  // A label given every setting at creation, in a second window, is the reference: equality shows
  // no trace of "First" or of the old state remained.
  LabelWindow fresh(kLight);
  SkinLabel same;
  same.Create(fresh.host, "Second text", kLabelX, kLabelY, kLabelW, kLabelH,
              {.TextColour = ColourToArgb(0x0000FF), .GradientMode = draw::GradientHorizontal,
               .GradientStart = ColourToArgb(0x00FFFF, 120), .Border = draw::OutlineSunken});
  EXPECT_EQ(fresh.Area(), changed);
}

TEST_F(LabelTest, OwnFontIsMadeFromTheGivenPartsAndReleasedOnUnregistration) {
  // Declared first, the watch outlives the window and labels, so every deletion in this test is
  // logged.
  const FontDeleteWatch watch;
  LabelWindow window(kLight);
  const Pixels empty = window.Area();
  SkinLabel small;
  // The default-font label's text height is the baseline for the bigger font.
  small.Create(window.host, "Hg", kLabelX, kLabelY, kLabelW, kLabelH);
  const Change smallText = Compare(empty, window.Area());
  small.Destroy();
  // The label still reports DefaultFont after Destroy, and the final log check shows that it was
  // never deleted.
  EXPECT_EQ(small.GetFont(), DefaultFont) << "the default font is never released";

  SkinLabel big;
  // FontSize 24 makes the label build a font of its own from the default font's family.
  big.Create(window.host, "Hg", kLabelX, kLabelY, kLabelW, kLabelH, {.FontSize = 24.0f});
  ASSERT_TRUE(big.HasOwnFont());
  EXPECT_EQ(GetFontFamilyName(big.GetFont()), GetFontFamilyName(DefaultFont));
  const Change bigText = Compare(empty, window.Area());
  // The 24-point text must be more than 1.5 times as tall as the default text.
  EXPECT_GT(bigText.Bottom - bigText.Top, (smallText.Bottom - smallText.Top) * 3 / 2);

  GpFont* bigFont = big.GetFont();
  std::vector<GpFont*> expected;
  {
    SkinLabel copy(big);  // not registered; a font of its own, released with it
    EXPECT_FALSE(copy.IsRegistered());
    ASSERT_TRUE(copy.HasOwnFont());
    EXPECT_NE(copy.GetFont(), bigFont);
    expected.push_back(copy.GetFont());
  }
  // Leaving the block deleted only the copy's font, none of big's.
  EXPECT_EQ(gDeletedFonts, expected);
  EXPECT_EQ(big.GetFont(), bigFont) << "the original keeps its font";
  EXPECT_EQ(GetFontFamilyName(big.GetFont()), GetFontFamilyName(DefaultFont));

  // Destroy returns 1 when it unregisters, releases the own font and clears the label's pixels.
  EXPECT_EQ(big.Destroy(), 1);
  EXPECT_FALSE(big.HasOwnFont());
  EXPECT_EQ(window.Area(), empty);
  expected.push_back(bigFont);
  EXPECT_EQ(gDeletedFonts, expected) << "each own font once; the default font never";
}

TEST_F(LabelTest, CreatingAgainReplacesTheFontAndAHiddenLabelDroppedWhileRegisteredDeletesItsOwn) {
  const FontDeleteWatch watch;
  LabelWindow window(kLight);
  const Pixels empty = window.Area();
  auto label = std::make_unique<SkinLabel>();
  // FontSize 20 gives this label a font of its own.
  label->Create(window.host, "Hg", kLabelX, kLabelY, kLabelW, kLabelH, {.FontSize = 20.0f});
  GpFont* first = label->GetFont();
  // Destroy releases the first font.
  label->Destroy();
  // Create runs again on the same object, hidden this time, so nothing is drawn while the fonts
  // change.
  label->Create(window.host, "Hg", kLabelX, kLabelY, kLabelW, kLabelH, {.FontSize = 22.0f, .Visible = 0});
  ASSERT_TRUE(label->HasOwnFont());
  GpFont* second = label->GetFont();
  // Creating again while registered deletes the previous own font, so the log holds first and then
  // second.
  label->Create(window.host, "Hg", kLabelX, kLabelY, kLabelW, kLabelH, {.FontSize = 24.0f, .Visible = 0});
  ASSERT_TRUE(label->HasOwnFont());
  GpFont* third = label->GetFont();
  EXPECT_EQ(gDeletedFonts, (std::vector<GpFont*>{first, second})) << "creating again replaces the old font";

  // Hidden, it gets no WM_DESTROY when it goes: the object itself deletes its font.
  label.reset();
  // Dropping the hidden, still-registered label removes its control record, leaves the frame as it
  // was and deletes the third font from the destructor.
  EXPECT_TRUE(window.Record().ControlTable.empty());
  EXPECT_EQ(window.Area(), empty);
  EXPECT_EQ(gDeletedFonts, (std::vector<GpFont*>{first, second, third}));
}
