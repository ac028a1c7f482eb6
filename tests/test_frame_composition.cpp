// Frame composition: full repaints, partial redraws, border, drop shadow, handles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/support/picture_files.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/embedded_resource.h"
#include "ui/model/control_ref.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"
#include "ui/render/title_text.h"
#include "ui/window/skin_window.h"
#include "ui/model/window_model.h"

namespace {

constexpr std::uint32_t kTheme = 0x00804020;  // 0x00BBGGRR
constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kWhite = 0xFFFFFFFF;

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The stored (premultiplied) pixel after `colour`, straight ARGB with alpha `alpha`, is
// drawn over the stored pixel `under`.
std::uint32_t Over(ARGB colour, int alpha, std::uint32_t under) {
  std::uint32_t result = 0;
  for (int shift : {24, 16, 8, 0}) {
    const int top = shift == 24 ? alpha : Channel(colour, shift) * alpha / 255;
    result |= static_cast<std::uint32_t>(top + Channel(under, shift) * (255 - alpha) / 255) << shift;
  }
  return result;
}

testing::AssertionResult PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
      return testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    }
  }
  return testing::AssertionSuccess();
}

class FrameTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }

  std::uint32_t Frame(const SkinWindow& skin, int x, int y) {
    return SurfacePixel(RecordOf(skin.WindowIndex).FrameSurface, x, y);
  }
  // The frame is composed over the background: where nothing else is drawn, the two agree.
  std::uint32_t Background(const SkinWindow& skin, int x, int y) {
    return SurfacePixel(RecordOf(skin.WindowIndex).BackgroundSurface, x, y);
  }
  // Every pixel of the frame surface, row by row.
  std::vector<std::uint32_t> FramePixels(const SkinWindow& skin) {
    const Surface& frame = RecordOf(skin.WindowIndex).FrameSurface;
    GdiFlush();
    DIBSECTION dib{};
    GetObjectA(frame.Bitmap, sizeof dib, &dib);
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    return {bits, bits + static_cast<std::size_t>(dib.dsBm.bmWidth) * dib.dsBm.bmHeight};
  }
  // Writes one pixel of the frame surface directly.
  void Mark(const SkinWindow& skin, int x, int y, std::uint32_t value) {
    const Surface& frame = RecordOf(skin.WindowIndex).FrameSurface;
    GdiFlush();
    DIBSECTION dib{};
    GetObjectA(frame.Bitmap, sizeof dib, &dib);
    static_cast<std::uint32_t*>(dib.dsBm.bmBits)[static_cast<std::size_t>(dib.dsBm.bmHeight - 1 - y) *
                                                     dib.dsBm.bmWidth + x] = value;
  }
};

}  // namespace

TEST_F(FrameTest, LayeredWindowHasBorderAndShadowRings) {
  for (int style : {0, 5}) {
    SCOPED_TRACE(style);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = 0, .LayerAlpha = 255, .FrameStyle = style, .FixedSize = 1});
    const int y = 100;
    EXPECT_EQ(Frame(skin, 150, y), Background(skin, 150, y)) << "client area";
    // Outer border line: black alpha 110 (square) or 120 (rounded) over the background.
    const int dark = style == 0 ? 110 : 120;
    EXPECT_TRUE(PixelNear(Frame(skin, 5, y), Over(kBlack, dark, Background(skin, 5, y)), 3));
    // Inner line: white alpha 70.
    EXPECT_TRUE(PixelNear(Frame(skin, 6, y), Over(kWhite, 70, Background(skin, 6, y)), 3));
    // Four shadow rings outside the client rectangle, fainter outward, then nothing.
    const int expected[] = {75, 55, 25, 15};
    for (int ring = 1; ring <= 4; ++ring) {
      const std::uint32_t shadow = Frame(skin, 5 - ring, y);
      EXPECT_NEAR(static_cast<int>(AlphaOf(shadow)), expected[ring - 1], 3) << "ring " << ring;
      EXPECT_EQ(shadow & 0x00FFFFFF, 0u) << "black";
      EXPECT_NEAR(static_cast<int>(AlphaOf(Frame(skin, 283 + ring, y))), expected[ring - 1], 3);
      EXPECT_NEAR(static_cast<int>(AlphaOf(Frame(skin, 150, 200 + ring))), expected[ring - 1], 3);
    }
    EXPECT_EQ(Frame(skin, 0, y), 0u);
    // Corners: square ones are filled to the corner pixel, rounded ones are cut.
    if (style == 0) {
      EXPECT_GE(AlphaOf(Frame(skin, 5, 5)), AlphaOf(Frame(skin, 150, y)));
    } else {
      EXPECT_LT(AlphaOf(Frame(skin, 5, 5)), 200u);
    }
  }
}

// A repaint that takes a new picture decodes it while the window answers (a call out), then
// builds the frame exactly as a plain repaint with that picture does: icon, title, buttons,
// border and shadow at the window's DPI, whatever the call out did to the records.
TEST_F(FrameTest, ARepaintWithANewPictureDrawsTheFrameOfAPlainRepaint) {
  const std::string png = BlankPng(120, 80);
  const std::vector<std::uint8_t> picture(png.begin(), png.end());
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.ThemeColour = kTheme, .LayerAlpha = 255, .FrameStyle = 5, .FixedSize = 1, .Dpi = dpi});
    skin.Repaint(picture);
    ASSERT_NE(skin.BackgroundImage.GetHandle(), nullptr);
    const std::vector<std::uint32_t> withPicture = FramePixels(skin);
    skin.Repaint();
    const std::vector<std::uint32_t> plain = FramePixels(skin);
    ASSERT_EQ(withPicture.size(), plain.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differing += withPicture[i] != plain[i];
    EXPECT_EQ(differing, 0u) << "pixels that differ of " << plain.size();
  }
}

TEST_F(FrameTest, MaximisedWindowHasNoMarginAndNoShadow) {
  SkinWindow skin;
  TestHostWindow host(289, 206, WS_POPUP | WS_MAXIMIZEBOX);
  ShowWindow(host, SW_MAXIMIZE);
  skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = 0, .LayerAlpha = 255, .FrameStyle = 0, .FixedSize = 1});
  const int h = skin.WindowSize.Height;
  EXPECT_TRUE(PixelNear(Frame(skin, 0, h / 2), Over(kBlack, 110, Background(skin, 0, h / 2)), 3))
      << "the border lies on the outermost pixels";
  EXPECT_EQ(Frame(skin, 5, h / 2), Background(skin, 150, h / 2)) << "no margin ring";

  // The border zone is three pixels wide: a redraw four pixels in leaves the edge alone.
  Mark(skin, 0, h / 2, 0xFFFF00FF);
  RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(4, static_cast<float>(h / 2 - 10), 20, 20));
  EXPECT_EQ(Frame(skin, 0, h / 2), 0xFFFF00FFu);
}

TEST_F(FrameTest, RedrawInsideTheClientAreaLeavesTheEdges) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
  const std::uint32_t shadow = Frame(skin, 3, 100);
  Mark(skin, 5, 100, 0xFF00FF00);   // border
  Mark(skin, 110, 110, 0xFFFF0000);  // inside the dirty rectangle
  Mark(skin, 130, 110, 0xFFFF0000);  // outside it
  RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(100, 100, 20, 20));
  EXPECT_EQ(Frame(skin, 110, 110), Background(skin, 110, 110)) << "restored from the background";
  EXPECT_EQ(Frame(skin, 130, 110), 0xFFFF0000u) << "only the rectangle is touched";
  EXPECT_EQ(Frame(skin, 5, 100), 0xFF00FF00u);
  EXPECT_EQ(Frame(skin, 3, 100), shadow);

  // Without restoring the background the old content stays under the controls.
  Mark(skin, 110, 110, 0xFFFF0000);
  RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(100, 100, 20, 20), 1, 0);
  EXPECT_EQ(Frame(skin, 110, 110), 0xFFFF0000u);
}

TEST_F(FrameTest, FrameEdgesAreRedrawnWithinTheirRectangleOnly) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
  WindowRecord& record = RecordOf(skin.WindowIndex);
  const std::uint32_t ringFar = Frame(skin, 4, 100);
  const std::uint32_t ringNear = Frame(skin, 4, 160);
  const std::uint32_t border = Frame(skin, 5, 160);
  ASSERT_GT(AlphaOf(ringNear), 0u);
  // A partial redraw that reaches the border zone draws border and shadow again where it lies.
  RedrawRect(record, MakeRectF(2, 150, 20, 20));
  EXPECT_EQ(Frame(skin, 4, 160), ringNear);
  EXPECT_EQ(Frame(skin, 5, 160), border);
  EXPECT_EQ(Frame(skin, 4, 100), ringFar);
  // Without redrawing, only the rectangle's part of the ring is cleared.
  DrawFrameEdges(record, MakeRectF(2, 150, 20, 20), 0);
  EXPECT_EQ(Frame(skin, 4, 160), 0u);
  EXPECT_EQ(Frame(skin, 4, 100), ringFar);
  DrawFrameEdges(record, MakeRectF(2, 150, 20, 20), 1);
  EXPECT_EQ(Frame(skin, 4, 160), ringNear) << "a control that shows itself brings it back";
}

TEST_F(FrameTest, RedrawPaintsOverlappingVisibleControlsOnly) {
  SkinWindow skin;
  RecordingControl overlapping(0xFF0000FF), beside, hidden;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
  overlapping.Register(host, MakeRectF(110, 110, 30, 30), ControlKind::Button);
  beside.Register(host, MakeRectF(120, 100, 20, 20), ControlKind::Button);  // touches the right edge
  hidden.Register(host, MakeRectF(100, 100, 10, 10), ControlKind::Button, 0);
  RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(100, 100, 20, 20));
  ASSERT_EQ(overlapping.Count(WM_PAINT), 1);
  EXPECT_EQ(overlapping.Log.back().LParam, -1);
  EXPECT_EQ(overlapping.Log.back().Present, 0) << "controls draw into the frame only";
  EXPECT_EQ(beside.Count(WM_PAINT), 0);
  EXPECT_EQ(hidden.Count(WM_PAINT), 0);
  EXPECT_EQ(Frame(skin, 115, 115), 0xFF0000FFu);

  skin.Busy = 1;
  RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(100, 100, 20, 20));
  EXPECT_EQ(overlapping.Count(WM_PAINT), 1) << "dropped while busy";
  skin.Busy = 0;
}

TEST_F(FrameTest, RepaintLayersAndHandlers) {
  SkinWindow skin;
  RecordingControl control;
  std::vector<std::string> calls;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = kTheme, .LayerAlpha = 255, .FixedSize = 1});
  control.Register(host, MakeRectF(100, 100, 20, 20), ControlKind::Label);
  skin.OnBackgroundPainted = [&](HWND window, GpGraphics* graphics, HDC dc, int w, int h) {
    EXPECT_EQ(window, host.Handle());
    EXPECT_EQ(graphics, RecordOf(skin.WindowIndex).BackgroundSurface.Graphics);
    EXPECT_EQ(dc, RecordOf(skin.WindowIndex).BackgroundSurface.Dc);
    EXPECT_EQ(w, 289);
    EXPECT_EQ(h, 206);
    EXPECT_EQ(skin.Busy, 1);
    calls.push_back("background");
  };
  int paintsAtFrameHandler = -1;
  skin.OnFramePainted = [&](HWND, GpGraphics* graphics, HDC, int, int) {
    EXPECT_EQ(graphics, RecordOf(skin.WindowIndex).BackgroundSurface.Graphics);
    paintsAtFrameHandler = control.Count(WM_PAINT);
    calls.push_back("frame");
  };
  EXPECT_EQ(skin.Repaint(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"background", "frame"}));
  EXPECT_EQ(paintsAtFrameHandler, 0) << "the controls are painted after the frame handler";
  EXPECT_EQ(control.Count(WM_PAINT), 1);
  EXPECT_EQ(skin.Busy, 0);

  // The window icon is drawn at (m + 6, m + 6) into the background and the frame.
  const std::uint32_t icon = SurfacePixel(RecordOf(skin.WindowIndex).BackgroundSurface, 19, 19);
  EXPECT_NE(icon, Background(skin, 150, 150)) << "the plain background";
  EXPECT_EQ(Frame(skin, 19, 19), icon);
  EXPECT_EQ(skin.IconControl.GetBounds().X, 11);

  // Theme colour: a given colour is stored, -1 without a picture keeps it.
  skin.Repaint(std::nullopt, 0x00000080);
  EXPECT_EQ(skin.ThemeColour, 0x00000080u);
  skin.Repaint(std::nullopt, -1);
  EXPECT_EQ(skin.ThemeColour, 0x00000080u);
  EXPECT_EQ(SendMessageA(host, SKM_GETTHEMECOLOUR, 0, 0), 0x80);
}

TEST_F(FrameTest, PictureShapedWindowGetsNoEdgesButStillItsControlsAndHandlers) {
  SkinWindow skin;
  RecordingControl control;
  int handlers = 0;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = kTheme, .LayerAlpha = 255, .FrameStyle = 1, .FixedSize = 1,
                     .NineSliceRect = RECT{10, 10, 20, 20}});
  ASSERT_TRUE(skin.NineSliceRect.has_value());
  EXPECT_EQ(skin.NineSliceRect->right, 20);
  control.Register(host, MakeRectF(100, 100, 20, 20), ControlKind::Label);
  skin.OnBackgroundPainted = [&](HWND, GpGraphics*, HDC, int, int) { ++handlers; };
  skin.OnFramePainted = [&](HWND, GpGraphics*, HDC, int, int) { ++handlers; };
  skin.Repaint();
  EXPECT_EQ(handlers, 2);
  EXPECT_EQ(control.Count(WM_PAINT), 1);
  EXPECT_EQ(Frame(skin, 3, 100), 0u) << "no shadow";
  EXPECT_EQ(Frame(skin, 5, 100), Background(skin, 150, 100)) << "no border";
  EXPECT_EQ(Frame(skin, 19, 19), Background(skin, 150, 100)) << "no icon";
}

TEST_F(FrameTest, RepaintOfAnUnattachedWindowDoesNothing) {
  SkinWindow skin;
  EXPECT_EQ(skin.Repaint(), 0);
  EXPECT_EQ(skin.Busy, 0);
}

TEST_F(FrameTest, SkinningTwoHundredWindowsLeaksNoGdiObject) {
  auto cycle = [] {
    SkinWindow skin;
    RecordingControl control;
    TestHostWindow host;
    skin.Create(host, {.ThemeColour = kTheme, .LayerAlpha = 200, .FixedSize = 1});
    control.Register(host, MakeRectF(100, 100, 20, 20), ControlKind::Label);
    skin.Repaint();
    RedrawRect(RecordOf(skin.WindowIndex), MakeRectF(0, 0, 50, 50));
    PumpMessages();
  };
  for (int i = 0; i < 3; ++i) cycle();  // let the system's caches settle
  const int before = GdiObjectCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 200; ++i) cycle();
  // One object lost per window would add 200; the system may still fill a cache or two
  // of its own on the way.
  EXPECT_LE(GdiObjectCount() - before, 8);
}

// The base layer: frames composed over it are the frames built from the background.
namespace {

DisplayPreferences shownPreferences;
DisplayPreferences ShownPreferences() { return shownPreferences; }

// Sets what the user asked for the display, as the system would tell it.
void SetPreferences(bool highContrast, bool transparency) {
  shownPreferences = {};
  shownPreferences.HighContrast = highContrast;
  shownPreferences.Animations = false;  // every look shows at once: no fade to wait for
  shownPreferences.Transparency = transparency;
  shownPreferences.Colours = {0x00000000, 0x0000FFFF, 0x00202020, 0x00FFFFFF, 0x00FF8000, 0x00000000, 0x00808080,
                              0x00FFFFFF};
  SetDisplayPreferencesSource(ShownPreferences);
}

// The bits of the last layered present, as the system was handed them.
std::vector<std::uint32_t> lastPresent;

BOOL WINAPI KeepPresentedBits(HWND, const UPDATELAYEREDWINDOWINFO* info) {
  DIBSECTION dib{};
  GdiFlush();
  GetObjectA(GetCurrentObject(info->hdcSrc, OBJ_BITMAP), sizeof dib, &dib);
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  lastPresent.clear();
  // Bottom-up rows: the window's rows are the last ones of the surface.
  for (LONG y = 0; y < info->psize->cy; ++y) {
    const std::uint32_t* row = bits + static_cast<std::size_t>(dib.dsBm.bmHeight - 1 - y) * dib.dsBm.bmWidth;
    lastPresent.insert(lastPresent.end(), row, row + info->psize->cx);
  }
  return TRUE;
}

// What the window shows now: the bits of its last layered present, or the frame surface's
// window-sized corner that a window which is not layered is copied from.
std::vector<std::uint32_t> Shown(const SkinWindow& skin) {
  const WindowRecord& record = RecordOf(skin.WindowIndex);
  if (record.LayerAlpha != -1) return lastPresent;
  GdiFlush();
  DIBSECTION dib{};
  GetObjectA(record.FrameSurface.Bitmap, sizeof dib, &dib);
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  std::vector<std::uint32_t> shown;
  for (int y = 0; y < skin.WindowSize.Height; ++y) {
    const std::uint32_t* row = bits + static_cast<std::size_t>(dib.dsBm.bmHeight - 1 - y) * dib.dsBm.bmWidth;
    shown.insert(shown.end(), row, row + skin.WindowSize.Width);
  }
  return shown;
}

testing::AssertionResult SameBits(const std::vector<std::uint32_t>& overBase,
                                  const std::vector<std::uint32_t>& fromBackground, int width) {
  if (overBase.size() != fromBackground.size() || overBase.empty()) {
    return testing::AssertionFailure() << overBase.size() << " pixels against " << fromBackground.size();
  }
  std::size_t differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < overBase.size(); ++i) {
    if (overBase[i] != fromBackground[i] && differing++ == 0) first = i;
  }
  if (differing == 0) return testing::AssertionSuccess();
  std::ostringstream told;
  told << differing << " pixels differ, the first at (" << first % width << ", " << first / width << "): 0x"
       << std::hex << overBase[first] << " over the base, 0x" << fromBackground[first] << " from the background";
  return testing::AssertionFailure() << told.str();
}

// A repaint from the background with the base layer switched off, which it then takes back.
void RepaintFromBackground(SkinWindow& skin) {
  SetBaseLayerEnabled(false);
  skin.Repaint();
  SetBaseLayerEnabled(true);
}

class BaseLayerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    UpdateLayeredWindowCall = KeepPresentedBits;
  }
  void TearDown() override {
    UpdateLayeredWindowCall = UpdateLayeredBySystem;
    SetBaseLayerEnabled(true);
    SetDisplayPreferencesSource(nullptr);
  }
};

}  // namespace

// Each look, at every scale and setting, shows the same bits composed over its base layer
// as built from the background: the full repaint that builds the base layer, the one that
// finds it kept, redraws of rectangles at the corners, across a control lying in the
// border zone and over the caption buttons, and controls painting themselves.
TEST_F(BaseLayerTest, EveryLookShowsTheBitsOfTheFrameBuiltFromTheBackground) {
  struct Look {
    const char* Name;
    int Dpi;
    int LayerAlpha;
    int FrameStyle;
    bool HighContrast;
    bool Transparency;
  };
  const Look looks[] = {
      {"layered, rounded, 96", 96, 150, 5, false, true},
      {"layered, rounded, 120", 120, 150, 5, false, true},
      {"layered, rounded, 144", 144, 150, 5, false, true},
      {"layered, rounded, 192", 192, 150, 5, false, true},
      {"layered, square, 120", 120, 200, 0, false, true},
      {"opaque, square, 96", 96, -1, 0, false, true},
      {"opaque, rounded, 192", 192, -1, 5, false, true},
      {"high contrast, layered, 96", 96, 150, 5, true, true},
      {"high contrast, opaque, 144", 144, -1, 5, true, true},
      {"transparency off, 96", 96, 150, 5, false, false},
      {"transparency off, 192", 192, 150, 0, false, false},
      {"picture-shaped, 96", 96, 255, 1, false, true},
  };
  const std::span<const std::uint8_t> picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.Name);
    SetPreferences(look.HighContrast, look.Transparency);
    SkinWindow skin;
    TestHostWindow host;
    SetWindowTextA(host, "Morvane");
    skin.Create(host, {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = look.LayerAlpha,
                       .StretchPicture = 1, .FrameStyle = look.FrameStyle, .AnimateControls = 0, .FixedSize = 1,
                       .Dpi = look.Dpi});
    // A button reaching into the left border zone, another into the bottom one.
    SkinButton edge;
    edge.Create(host, "Edge", 1, 60, 80, 40);
    SkinButton bottom;
    bottom.Create(host, "Bottom", 150, 170, 100, 36);
    // One alone in the middle, whose looks are kept once composed.
    SkinButton middle;
    middle.Create(host, "Middle", 110, 70, 100, 50);
    const int scale = look.Dpi;
    auto at = [&](float x, float y, float w, float h) {
      return ScaleRectF(MakeRectF(x, y, w, h), scale);
    };
    const int W = skin.WindowSize.Width;
    const RectF places[] = {at(0, 0, 20, 20),     at(0, 70, 20, 20),  at(60, 90, 30, 20),
                            at(200, 180, 40, 26), at(249, 0, 40, 30), at(269, 186, 20, 20),
                            at(120, 80, 20, 20),  at(150, 95, 20, 20), at(100, 60, 30, 30)};
    const auto point = [&](int x, int y) { return MAKELPARAM(ScaleToDpi(x, scale), ScaleToDpi(y, scale)); };
    const int buttonIndex = FindControl(skin.WindowIndex, edge.GetId());
    const ControlRef edgeButton = ControlAt(skin.WindowIndex, buttonIndex);
    ControlRef captionButton;
    const WindowRecord& record = RecordOf(skin.WindowIndex);
    for (const auto& control : record.ControlTable) {
      if (control->Kind == ControlKind::CaptionButton) captionButton = RefTo(*control);
    }
    ASSERT_TRUE(captionButton);

    // Every step shows something; the bits after each are kept for both ways.
    auto run = [&](bool overBase) {
      std::vector<std::vector<std::uint32_t>> shown;
      SetBaseLayerEnabled(overBase);
      skin.Repaint();  // builds the base layer when it is on
      shown.push_back(Shown(skin));
      skin.Repaint();  // finds it kept
      shown.push_back(Shown(skin));
      for (const RectF& place : places) {
        RedrawRect(skin.WindowIndex, place);
        shown.push_back(Shown(skin));
      }
      PaintControl(edgeButton);
      shown.push_back(Shown(skin));
      PaintControl(captionButton);
      shown.push_back(Shown(skin));
      // The mouse over the middle button, away, and back: the hover look again.
      for (const LPARAM mouse : {point(150, 90), point(150, 150), point(160, 95), point(150, 150)}) {
        SendMessageA(host, WM_MOUSEMOVE, 0, mouse);
        shown.push_back(Shown(skin));
        RedrawRect(skin.WindowIndex, places[7]);
        shown.push_back(Shown(skin));
      }
      SetBaseLayerEnabled(true);
      return shown;
    };
    const auto fromBackground = run(false);
    const auto overBase = run(true);
    ASSERT_EQ(fromBackground.size(), overBase.size());
    for (std::size_t step = 0; step < overBase.size(); ++step) {
      EXPECT_TRUE(SameBits(overBase[step], fromBackground[step], W)) << "step " << step;
    }
  }
}

// Whatever the base layer shows changes, the next frame shows the change: after each change
// of size, DPI, picture, theme colour, title, caption items, opacity, stretching, frame
// style, icon, high contrast and transparency, the frame shown equals one built from the
// background. A key that missed one of them would show the base layer of before.
TEST_F(BaseLayerTest, EachChangeOfWhatTheBaseLayerShowsIsShown) {
  SetPreferences(false, true);
  const std::span<const std::uint8_t> picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG);
  const std::string jpeg = ProgressiveJpeg(64, 48, 3, 2);
  const std::vector<std::uint8_t> otherPicture(jpeg.begin(), jpeg.end());
  SkinWindow skin;
  TestHostWindow host;
  SetWindowTextA(host, "Morvane");
  skin.Create(host, {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = 150, .StretchPicture = 1,
                     .FrameStyle = 5, .AnimateControls = 0, .FixedSize = 1});
  SkinButton edge;
  edge.Create(host, "Edge", 1, 60, 80, 40);
  const HICON otherIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));  // IDI_INFORMATION
  RECT scaled{50, 50, 50 + 361, 50 + 257};
  RECT design{50, 50, 50 + 289, 50 + 206};
  const char* settingArea = "ImmersiveColorSet";
  struct Change {
    const char* Name;
    std::function<void()> Make;
  };
  const Change changes[] = {
      {"size", [&] { SetWindowPos(host, nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
      {"DPI", [&] { SendMessageA(host, WM_DPICHANGED_MESSAGE, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&scaled)); }},
      {"DPI back", [&] { SendMessageA(host, WM_DPICHANGED_MESSAGE, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&design)); }},
      {"picture", [&] { skin.Repaint(otherPicture, static_cast<int>(skin.ThemeColour)); }},
      {"theme colour", [&] { skin.Repaint(std::nullopt, 0x00336699); }},
      {"title", [&] { SetWindowTextA(host, "Another title, somewhat longer"); }},
      {"icon", [&] {
         SendMessageA(host, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(otherIcon));
         skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));
       }},
      {"caption without icon", [&] {
         skin.CaptionFlags &= ~CaptionIcon;
         skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));
       }},
      {"caption without title", [&] {
         skin.CaptionFlags &= ~CaptionTitle;
         skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));
       }},
      {"caption with both", [&] {
         skin.CaptionFlags |= CaptionIcon | CaptionTitle;
         skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));
       }},
      {"opacity", [&] { skin.SetLayerAlpha(220); }},
      {"stretching", [&] { skin.SetStretchPicture(0); }},
      {"frame style", [&] { skin.SetFrameStyle(0); }},
      {"high contrast", [&] {
         SetPreferences(true, true);
         SendMessageA(host, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
       }},
      {"transparency off", [&] {
         SetPreferences(false, false);
         SendMessageA(host, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(settingArea));
       }},
      {"transparency on", [&] {
         SetPreferences(false, true);
         SendMessageA(host, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(settingArea));
       }},
  };
  skin.Repaint();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    change.Make();
    // The change repainted the window; the theme colour stays as it made it.
    const std::vector<std::uint32_t> overBase = Shown(skin);
    SetBaseLayerEnabled(false);
    skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));
    SetBaseLayerEnabled(true);
    EXPECT_TRUE(SameBits(overBase, Shown(skin), skin.WindowSize.Width));
    skin.Repaint(std::nullopt, static_cast<int>(skin.ThemeColour));  // the base layer again, for the next change
  }
}

// The icon's frame for a DPI is made once and kept with the window: repaints at that DPI
// draw the same picture, and one frame is kept per DPI the window was shown at.
TEST_F(BaseLayerTest, TheIconFrameOfEachDpiIsMadeOnce) {
  SetPreferences(false, true);
  SkinWindow skin;
  TestHostWindow host;
  SendMessageA(host, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconA(nullptr, MAKEINTRESOURCEA(32512))));
  skin.Create(host, {.CaptionFlags = 87, .LayerAlpha = 150, .FixedSize = 1, .Dpi = 144});
  RepaintFromBackground(skin);
  // Looked up after each repaint: its call outs may move the record.
  const auto frames = [&]() -> const std::vector<IconFrame>& { return RecordOf(skin.WindowIndex).Base.IconFrames; };
  ASSERT_EQ(frames().size(), 1u);
  const GpImage* made = frames()[0].Picture.GetHandle();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(frames()[0].Picture.Width(), 24);
  RepaintFromBackground(skin);
  skin.Repaint();
  ASSERT_EQ(frames().size(), 1u);
  EXPECT_EQ(frames()[0].Picture.GetHandle(), made) << "made again";
  RECT scaled{50, 50, 50 + 385, 50 + 275};
  SendMessageA(host, WM_DPICHANGED_MESSAGE, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&scaled));
  ASSERT_EQ(frames().size(), 2u);
  EXPECT_EQ(frames()[1].Picture.Width(), 32);
  EXPECT_EQ(frames()[0].Picture.GetHandle(), made);
}

// The title lies in the base layer: a redraw of a rectangle over it, as a control's or the
// window's own, leaves the title as the full repaint drew it instead of wiping it out.
TEST_F(BaseLayerTest, ARedrawOverTheTitleKeepsIt) {
  SetPreferences(false, true);
  SkinWindow skin;
  TestHostWindow host;
  SetWindowTextA(host, "Morvane title");
  skin.Create(host, {.ThemeColour = kTheme, .CaptionFlags = CaptionTitle | CaptionClose, .LayerAlpha = 150,
                     .FixedSize = 1});
  const IntRect title = RectFToIntRect(TitleRect(RecordOf(skin.WindowIndex), 1));
  const auto pixels = [&] {
    std::vector<std::uint32_t> shown;
    for (int y = title.Top; y < title.Bottom; ++y) {
      for (int x = title.Left; x < title.Right; ++x) shown.push_back(Frame(skin, x, y));
    }
    return shown;
  };
  const std::vector<std::uint32_t> drawn = pixels();
  RedrawRect(skin.WindowIndex, IntRectToRectF(title));
  EXPECT_TRUE(SameBits(pixels(), drawn, title.Right - title.Left));
}
