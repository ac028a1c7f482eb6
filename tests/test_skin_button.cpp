// The push button: its five looks against the face colours, the mouse rules that decide
// when it draws, the fades it starts, its access key, its own font, a Chinese caption, and
// what it leaves behind when it or its window goes. Pixels are read back from the frame
// surface of a skinned test window driven with real window messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/gdip_font.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"
#include "ui/window/skin_window.h"

namespace {

constexpr int kX = 40, kY = 60, kW = 140, kH = 44;  // the button of most tests
constexpr std::uint32_t kTheme = 0xB0C8E0;          // a light window colour, 0x00BBGGRR

int A(std::uint32_t p) { return static_cast<int>(p >> 24); }
int R(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int G(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// A premultiplied pixel in doubles, for composing expected values.
struct Px {
  double a, r, g, b;
};
Px Stored(std::uint32_t p) { return {double(A(p)), double(R(p)), double(G(p)), double(B(p))}; }
// `colour` (straight ARGB) drawn source-over onto `under`.
Px Over(Px under, ARGB colour) {
  const double k = A(colour) / 255.0;
  return {A(colour) + under.a * (1 - k), R(colour) * k + under.r * (1 - k), G(colour) * k + under.g * (1 - k),
          B(colour) * k + under.b * (1 - k)};
}
ARGB Lerp(ARGB from, ARGB to, double t) {
  auto channel = [&](int shift) {
    const double v = ((from >> shift) & 0xFF) * (1 - t) + ((to >> shift) & 0xFF) * t;
    return static_cast<ARGB>(std::lround(v)) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}
int Distance(Px expected, std::uint32_t actual) {
  const Px a = Stored(actual);
  return static_cast<int>(std::max({std::fabs(expected.a - a.a), std::fabs(expected.r - a.r),
                                    std::fabs(expected.g - a.g), std::fabs(expected.b - a.b)}) +
                          0.5);
}

// Face colours of a look, straight ARGB: fill, gradient top and bottom, outer line.
struct Face {
  ARGB Fill, Top, Bottom, Outer;
};
constexpr Face kNormal{0xAAFFFFFF, 0xB4FFFFFF, 0x3C000000, 0x50000000};
constexpr Face kHover{0xAAFFFFFF, 0xB4FFFFFF, 0x6E0088FF, 0x6E0060C0};
constexpr Face kPressed{0xAAFFFFFF, 0x3C000000, 0x00FFFFFF, 0x50000000};
constexpr Face kFocused{0xAAFFFFFF, 0xB4FFFFFF, 0x5A0088FF, 0x6E0060C0};
constexpr Face kDisabled{0x3C606060, 0x00000000, 0x00000000, 0x32000000};

// A light window without caption, grips or drag (a press beside a control must not start
// the system's modal loops); control changes show at once unless `animate` is set.
SkinOptions TestOptions(int animate = 0, int frameStyle = 5) {
  return {.ThemeColour = kTheme,
          .CaptionFlags = 0,
          .FrameStyle = frameStyle,
          .AnimateControls = animate,
          .FixedSize = 1,
          .NoDrag = 1};
}

struct Window {
  TestHostWindow Host;
  SkinWindow Skin;
  explicit Window(const SkinOptions& options = TestOptions()) { Skin.Create(Host, options); }
  WindowRecord& Record() { return RecordOf(Skin.WindowIndex); }
  std::uint32_t Frame(int x, int y) { return SurfacePixel(Record().FrameSurface, x, y); }
  std::uint32_t Background(int x, int y) { return SurfacePixel(Record().BackgroundSurface, x, y); }
  // What the face of `face` leaves at (x, y) inside a button at kX, kY, kW, kH, with the
  // gradient's colours mixed straight or premultiplied (GDI+ builds differ).
  Px ExpectedFace(const Face& face, int x, int y, bool premultiplied) {
    const double t = (y + 0.5 - kY) / kH;
    const Px filled = Over(Stored(Background(x, y)), face.Fill);
    if (!premultiplied) return Over(filled, Lerp(face.Top, face.Bottom, t));
    const Px top = Over({0, 0, 0, 0}, face.Top), bottom = Over({0, 0, 0, 0}, face.Bottom);
    auto mix = [t](double a, double b) { return a * (1 - t) + b * t; };
    const Px g{mix(top.a, bottom.a), mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
    const double k = 1 - g.a / 255;
    return {g.a + filled.a * k, g.r + filled.r * k, g.g + filled.g * k, g.b + filled.b * k};
  }
  // The expected face nearer to what was drawn at (x, y).
  Px ExpectedFace(const Face& face, int x, int y) {
    const Px straight = ExpectedFace(face, x, y, false), premultiplied = ExpectedFace(face, x, y, true);
    return Distance(straight, Frame(x, y)) <= Distance(premultiplied, Frame(x, y)) ? straight : premultiplied;
  }
  std::vector<std::uint32_t> GrabButton() {
    std::vector<std::uint32_t> pixels;
    for (int y = kY; y < kY + kH; ++y) {
      for (int x = kX; x < kX + kW; ++x) pixels.push_back(Frame(x, y));
    }
    return pixels;
  }
  void Mouse(UINT message, int x, int y) {
    SendMessageA(Host, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
  }
};

// How much of the caption colour covers a pixel drawn over an expected face, per colour
// channel (0 none, 1 full; -1 where the caption hardly changes that channel).
struct Cover {
  double R, G, B;
  double Sum() const { return R + G + B; }
};
Cover Coverage(Px face, std::uint32_t actual, ARGB caption) {
  const Px full = Over(face, caption);
  const Px a = Stored(actual);
  auto channel = [](double f, double c, double v) { return std::fabs(f - c) < 20 ? -1 : (f - v) / (f - c); };
  return {channel(face.r, full.r, a.r), channel(face.g, full.g, a.g), channel(face.b, full.b, a.b)};
}

// Counts what reaches the screen: constant-alpha blends and layered-window updates.
struct PresentCounter : GraphicsRecorder {
  int Presents() const { return static_cast<int>(Blends.size() + Updates.size()); }
  void Reset() { Clear(); }
};

std::vector<GpFont*> gDeletedFonts;
GpStatus WINGDIPAPI RecordFontDelete(GpFont* font) {
  gDeletedFonts.push_back(font);
  return GdipDeleteFont(font);
}

// Records the font deletions while it lives.
struct FontDeleteWatch {
  FontDeleteWatch() { FontDeleteCall = RecordFontDelete; }
  ~FontDeleteWatch() { FontDeleteCall = GdipDeleteFont; }
};

class SkinButtonTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

}  // namespace

TEST_F(SkinButtonTest, EachLookDrawsItsFaceColoursAndCaption) {
  const ARGB defaultCaption = 0xD2000000;  // black alpha 210
  struct Row {
    const char* Look;
    std::function<void(Window&, SkinButton&)> Reach;
    Face Expected;
    std::optional<ARGB> OwnColour;  // the button's caption colour; absent: the default
    ARGB Caption;                   // the colour the caption is drawn in
  };
  const int inX = kX + kW / 2, inY = kY + kH / 2;
  const Row rows[] = {
      {"normal", [](Window&, SkinButton&) {}, kNormal, std::nullopt, defaultCaption},
      {"hover", [&](Window& w, SkinButton&) { w.Mouse(WM_MOUSEMOVE, inX, inY); }, kHover, std::nullopt, defaultCaption},
      {"pressed", [&](Window& w, SkinButton&) { w.Mouse(WM_LBUTTONDOWN, inX, inY); }, kPressed, std::nullopt,
       defaultCaption},
      {"focused",
       [&](Window& w, SkinButton&) {
         w.Mouse(WM_LBUTTONDOWN, inX, inY);
         w.Mouse(WM_LBUTTONUP, inX, inY);
         w.Mouse(WM_MOUSEMOVE, 5, 5);  // leaving repaints it; it keeps the focus
       },
       kFocused, std::nullopt, defaultCaption},
      {"disabled, whatever its own colour", [](Window&, SkinButton& b) { b.Disabled(1); }, kDisabled, 0xFFFF0000,
       0x5A000000},
  };
  // How much the caption covers each pixel of the button, normal and pressed.
  std::vector<double> normalCaption, pressedCaption;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Look);
    Window w;
    SkinButton button;
    button.Create(w.Host, "一键定位", kX, kY, kW, kH, {.TextColour = row.OwnColour});
    row.Reach(w, button);

    // Face, away from the caption: near the top and near the bottom of the left part.
    for (int y : {kY + 4, kY + kH / 2, kY + kH - 5}) {
      for (int x : {kX + 6, kX + 14}) {
        EXPECT_LE(Distance(w.ExpectedFace(row.Expected, x, y), w.Frame(x, y)), 3) << "at " << x << ", " << y;
      }
    }
    // The outer line on the straight part of the left edge lies outside the face's clip.
    EXPECT_LE(Distance(Over(Stored(w.Background(kX, kY + kH / 2)), row.Expected.Outer), w.Frame(kX, kY + kH / 2)), 3);

    // Caption: where it covers its pixels most, it covers every channel alike, as the
    // caption colour over the face does.
    std::vector<double> covered;
    Cover most{0, 0, 0};
    for (int y = kY; y < kY + kH; ++y) {
      for (int x = kX; x < kX + kW; ++x) {
        const bool border = x < kX + 4 || y < kY + 4 || x >= kX + kW - 4 || y >= kY + kH - 4;
        const Cover c =
            border ? Cover{0, 0, 0} : Coverage(w.ExpectedFace(row.Expected, x, y), w.Frame(x, y), row.Caption);
        covered.push_back(std::max(c.Sum() / 3, 0.0));
        if (c.Sum() > most.Sum()) most = c;
      }
    }
    for (double c : {most.R, most.G, most.B}) EXPECT_NEAR(c, 1.0, 0.12) << "caption colour";
    if (row.Look == std::string("normal")) normalCaption = covered;
    if (row.Look == std::string("pressed")) pressedCaption = covered;
  }
  // The pressed caption lies one pixel right and down of the normal one: of the small
  // shifts, that one matches the two best.
  ASSERT_FALSE(normalCaption.empty());
  ASSERT_FALSE(pressedCaption.empty());
  auto mismatch = [&](int dx, int dy) {
    double sum = 0;
    for (int y = 2; y < kH - 2; ++y) {
      for (int x = 2; x < kW - 2; ++x)
        sum += std::fabs(normalCaption[y * kW + x] - pressedCaption[(y + dy) * kW + x + dx]);
    }
    return sum;
  };
  const double shifted = mismatch(1, 1);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 1 && dy == 1) continue;
      EXPECT_LT(shifted, mismatch(dx, dy)) << "shift " << dx << ", " << dy;
    }
  }
}

TEST_F(SkinButtonTest, CornersFollowTheWindowFrameStyleUnlessRoundedIsGiven) {
  struct Row {
    int FrameStyle;
    std::optional<int> Rounded;
    bool ExpectRounded;
  };
  for (const Row& row : {Row{5, std::nullopt, true}, Row{0, std::nullopt, false}, Row{0, 1, true}, Row{5, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "frame style " << row.FrameStyle << ", rounded "
                                    << (row.Rounded ? std::to_string(*row.Rounded) : "not given"));
    Window w(TestOptions(0, row.FrameStyle));
    SkinButton button;
    button.Create(w.Host, "OK", kX, kY, kW, kH, {.Rounded = row.Rounded});
    EXPECT_EQ(button.IsRounded(), row.ExpectRounded ? 1 : 0);
    // A rounded face leaves the very corner pixel to the background; a square one draws it.
    EXPECT_EQ(w.Frame(kX, kY) == w.Background(kX, kY), row.ExpectRounded);
  }
}

TEST_F(SkinButtonTest, DrawsOnlyWhenTheMouseChangesItsLook) {
  Window w;
  SkinButton button;
  button.Create(w.Host, "OK", kX, kY, kW, kH);
  const int inX = kX + 10, inY = kY + 10;
  struct Step {
    UINT Message;
    int X, Y;
    bool Draws;
    const char* What;
  };
  const Step steps[] = {
      {WM_MOUSEMOVE, inX, inY, true, "entering draws hover"},
      {WM_MOUSEMOVE, inX + 5, inY, false, "moving inside draws nothing"},
      {WM_MOUSEMOVE, inX + 9, inY + 3, false, "nor does the next move"},
      {WM_LBUTTONDOWN, inX, inY, true, "pressing draws pressed"},
      {WM_MOUSEMOVE, inX + 3, inY, false, "moving while pressed keeps the pressed look"},
      {WM_LBUTTONUP, inX, inY, true, "releasing draws pressed again"},
      {WM_MOUSEMOVE, inX + 1, inY, true, "the next move draws hover"},
      {WM_MOUSEMOVE, inX + 2, inY, false, "and the one after nothing"},
  };
  PresentCounter counter;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    counter.Reset();
    w.Mouse(step.Message, step.X, step.Y);
    EXPECT_EQ(counter.Presents() > 0, step.Draws);
  }
  // A disabled button ignores the mouse altogether.
  button.Disabled(1);
  w.Mouse(WM_MOUSEMOVE, 5, 5);
  counter.Reset();
  w.Mouse(WM_MOUSEMOVE, inX, inY);
  w.Mouse(WM_LBUTTONDOWN, inX, inY);
  EXPECT_EQ(counter.Presents(), 0);
}

TEST_F(SkinButtonTest, EachLookFadesInFromItsOwnStartLevel) {
  struct Row {
    const char* Look;
    UINT Message;
    std::vector<int> Opacities;  // what the timer's ticks show, in order
  };
  const Row rows[] = {{"hover", WM_MOUSEMOVE, {204, 255}}, {"pressed", WM_LBUTTONDOWN, {255}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Look);
    Window w(TestOptions(1));
    SkinButton button;
    button.Create(w.Host, "OK", kX, kY, kW, kH);
    PresentCounter counter;
    w.Mouse(row.Message, kX + 10, kY + 10);
    ASSERT_EQ(w.Record().ControlTimers.size(), 1u) << "the new look fades in on the control's timer";
    counter.Reset();
    for (int tick = 0; tick < 8 && !w.Record().ControlTimers.empty(); ++tick) {
      SendMessageA(w.Host, WM_TIMER, w.Record().ControlTimers.front().Id, 0);
    }
    EXPECT_TRUE(w.Record().ControlTimers.empty()) << "the fade stops once it is full";
    EXPECT_EQ(counter.Alphas(), row.Opacities);
    EXPECT_EQ(button.GetFadeLevel(), 0);
    ReleaseCapture();
  }
}

TEST_F(SkinButtonTest, HidingOrFreezingMidFadeEndsTheFade) {
  for (const bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "frozen" : "hidden");
    Window w(TestOptions(1));
    SkinButton button;
    button.Create(w.Host, "OK", kX, kY, kW, kH);
    w.Mouse(WM_MOUSEMOVE, kX + 10, kY + 10);
    ASSERT_EQ(w.Record().ControlTimers.size(), 1u);
    const UINT_PTR timer = w.Record().ControlTimers.front().Id;
    PresentCounter counter;

    if (freeze) {
      button.Freeze();
    } else {
      button.Visible(0);
    }
    EXPECT_TRUE(w.Record().ControlTimers.empty()) << "its ticks would no longer reach it";
    EXPECT_FALSE(KillTimer(w.Host, timer));
    EXPECT_EQ(button.GetFadeLevel(), 0);
    // A frozen button's look is completed on screen; a hidden one's area is redrawn without it.
    EXPECT_EQ(counter.Alphas(), freeze ? std::vector<int>{255} : std::vector<int>{});

    // Back again, the next look fades in as before.
    if (freeze) {
      button.Thaw();
    } else {
      button.Visible(1);
    }
    w.Mouse(WM_MOUSEMOVE, 5, 5);
    w.Mouse(WM_MOUSEMOVE, kX + 10, kY + 10);
    EXPECT_EQ(w.Record().ControlTimers.size(), 1u);
    KillTimer(w.Host, w.Record().ControlTimers.front().Id);
  }
}

TEST_F(SkinButtonTest, AmpersandMarksTheAccessKeyAndIsNotDrawn) {
  Window w;
  SkinButton button;
  std::vector<int> clicks;
  w.Skin.OnClick = [&](HWND, int id, HostedControl*, int kind) {
    if (kind == ControlKind::Button) clicks.push_back(id);
  };
  const int id = button.Create(w.Host, "Save", kX, kY, kW, kH);
  const std::vector<std::uint32_t> plain = w.GrabButton();

  // Each caption in turn, and the key the window holds for the button afterwards.
  struct Step {
    const char* Caption;
    int Key;  // 0: none
  };
  for (const Step& step : {Step{"&Save", 'S'}, Step{"&Open", 'O'}, Step{"Plain", 'O'}, Step{"Save&", 0}}) {
    SCOPED_TRACE(step.Caption);
    button.Caption(step.Caption);
    std::vector<int> keys;
    for (const Accelerator& a : w.Skin.Accelerators) {
      if (a.ControlId == id) keys.push_back(a.Key);
    }
    EXPECT_EQ(keys, step.Key ? std::vector<int>{step.Key} : std::vector<int>{});
  }

  button.Caption("&Save");
  clicks.clear();
  SendMessageA(w.Host, WM_SYSKEYDOWN, 's', 0);
  EXPECT_EQ(clicks, std::vector<int>{id}) << "Alt+S clicks the button through its window";

  // Drawn: "Save" as without the "&", only the S underlined, a row or two under the glyph.
  const std::vector<std::uint32_t> marked = w.GrabButton();
  int changed = 0, left = kW, right = -1, top = kH, bottom = -1;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (marked[y * kW + x] == plain[y * kW + x]) continue;
      ++changed;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(changed, 0) << "the access key is underlined";
  EXPECT_LE(right - left + 1, 10) << "only under the S";
  EXPECT_LE(bottom - top + 1, 2) << "only the underline";

  // A trailing "&" takes the key away: Alt+S does nothing any more.
  button.Caption("Save&");
  clicks.clear();
  SendMessageA(w.Host, WM_SYSKEYDOWN, 'S', 0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(SkinButtonTest, ChineseCaptionDrawsItsGlyphs) {
  Window w;
  SkinButton button;
  button.Create(w.Host, "", kX, kY, kW, kH);
  const std::vector<std::uint32_t> empty = w.GrabButton();
  button.Caption("一键定位");
  const std::vector<std::uint32_t> drawn = w.GrabButton();
  int changed = 0, left = kW, right = -1;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (drawn[y * kW + x] == empty[y * kW + x]) continue;
      ++changed;
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  EXPECT_GT(changed, 100);
  EXPECT_GE(right - left + 1, 40) << "four glyphs of a 12 px font";
  EXPECT_NEAR((left + right) / 2.0, kW / 2.0, 3) << "centred";
}

TEST_F(SkinButtonTest, DeletesOnlyAFontOfItsOwnAndOnlyOnce) {
  struct Row {
    const char* What;
    ButtonOptions Options;
    std::function<void(std::unique_ptr<Window>&, std::unique_ptr<SkinButton>&)> Ends;
    bool Owns;
  };
  const auto destroy = [](std::unique_ptr<Window>&, std::unique_ptr<SkinButton>& b) { b->Destroy(); };
  const auto closeWindow = [](std::unique_ptr<Window>& w, std::unique_ptr<SkinButton>&) { w.reset(); };
  const auto dropObject = [](std::unique_ptr<Window>&, std::unique_ptr<SkinButton>& b) { b.reset(); };
  const Row rows[] = {
      {"default font, unregistered", {}, destroy, false},
      {"default font, window closed", {}, closeWindow, false},
      {"own size, unregistered", {.FontSize = 16.0f}, destroy, true},
      {"own face, window closed", {.FontName = std::string("Tahoma")}, closeWindow, true},
      {"own style, object dropped while registered", {.FontStyle = 1}, dropObject, true},
  };
  const FontDeleteWatch watch;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    gDeletedFonts.clear();
    auto w = std::make_unique<Window>();
    auto button = std::make_unique<SkinButton>();
    button->Create(w->Host, "OK", kX, kY, kW, kH, row.Options);
    GpFont* font = button->GetFont();
    EXPECT_EQ(font == DefaultFont, !row.Owns);
    if (row.Options.FontSize) {
      float size = 0;
      GdipGetFontSize(font, &size);
      EXPECT_EQ(size, *row.Options.FontSize);
      EXPECT_EQ(GetFontFamilyName(font), GetFontFamilyName(DefaultFont)) << "the default font's family";
    }
    const std::vector<GpFont*> expected = row.Owns ? std::vector<GpFont*>{font} : std::vector<GpFont*>{};
    row.Ends(w, button);
    EXPECT_EQ(gDeletedFonts, expected) << "the font goes when the button leaves its window";
    button.reset();
    w.reset();
    EXPECT_EQ(gDeletedFonts, expected) << "and only once";
  }
}

TEST_F(SkinButtonTest, CopiesAndCreatingAgainKeepOneOwnerPerFont) {
  const FontDeleteWatch watch;
  gDeletedFonts.clear();
  Window w;
  std::vector<GpFont*> expected;
  {
    SkinButton button;
    button.Create(w.Host, "OK", kX, kY, kW, kH, {.FontSize = 16.0f});
    GpFont* first = button.GetFont();
    SkinButton copy(button);
    EXPECT_FALSE(copy.IsRegistered());
    ASSERT_TRUE(copy.HasOwnFont());
    EXPECT_NE(copy.GetFont(), first) << "a font of its own";
    SkinButton assigned;
    assigned = copy;
    GpFont* assignedFont = assigned.GetFont();
    EXPECT_TRUE(assigned.HasOwnFont());
    EXPECT_NE(assignedFont, copy.GetFont());
    EXPECT_TRUE(gDeletedFonts.empty()) << "copying deletes nothing";

    button.Create(w.Host, "OK", kX, kY, kW, kH, {.FontSize = 18.0f});
    expected.push_back(first);
    EXPECT_EQ(gDeletedFonts, expected) << "creating again replaces the old font";
    ASSERT_TRUE(button.HasOwnFont());
    expected.push_back(button.GetFont());
    EXPECT_EQ(button.Create(w.Host, "OK", kX, kY, kW, kH), button.GetId());
    EXPECT_EQ(gDeletedFonts, expected);
    EXPECT_EQ(button.GetFont(), DefaultFont) << "created again without a font: the default one";

    assigned = SkinButton();
    expected.push_back(assignedFont);
    EXPECT_EQ(gDeletedFonts, expected) << "taking the default font deletes the own one";
    EXPECT_EQ(assigned.GetFont(), DefaultFont);
    expected.push_back(copy.GetFont());
  }
  EXPECT_EQ(gDeletedFonts, expected) << "each font once; the default font never";
}

TEST_F(SkinButtonTest, ButtonDroppedInTheMiddleOfItsFadeLeavesNothingBehind) {
  Window w(TestOptions(1));
  auto button = std::make_unique<SkinButton>();
  button->Create(w.Host, "&Go", kX, kY, kW, kH, {.FontSize = 14.0f});
  w.Mouse(WM_MOUSEMOVE, kX + 10, kY + 10);
  ASSERT_FALSE(w.Record().ControlTimers.empty());
  const int objects = GdiObjectCount();

  button.reset();
  EXPECT_TRUE(w.Record().ControlTable.empty());
  EXPECT_TRUE(w.Record().ControlTimers.empty()) << "its fade timer stops";
  for (int y : {kY + 1, kY + kH / 2, kY + kH - 2}) {
    for (int x : {kX + 1, kX + kW / 2, kX + kW - 2}) {
      EXPECT_EQ(w.Frame(x, y), w.Background(x, y)) << "its face is gone at " << x << ", " << y;
    }
  }
  // Ticks still queued find nothing to step, and nothing more is held.
  SendMessageA(w.Host, WM_TIMER, ControlTimerId(w.Skin.WindowIndex, 1), 0);
  PumpMessages();
  EXPECT_LE(GdiObjectCount(), objects);
}

namespace {

// What the fills and strokes of the drawing primitives covered while it lives: the filled
// rectangles and the bounds of the stroked paths' points. The real calls still run.
struct WorkRecorder {
  static inline std::vector<RectF> Fills, Strokes;
  static GpStatus WINGDIPAPI Fill(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    Fills.push_back(MakeRectF(x, y, width, height));
    return GdipFillRectangle(graphics, brush, x, y, width, height);
  }
  static GpStatus WINGDIPAPI Stroke(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    INT count = 0;
    GdipGetPointCount(path, &count);
    std::vector<GpPointF> points(static_cast<std::size_t>(std::max(count, 1)));
    GdipGetPathPoints(path, points.data(), count);
    float left = points[0].X, top = points[0].Y, right = left, bottom = top;
    for (const GpPointF& p : points) {
      left = std::min(left, p.X), right = std::max(right, p.X);
      top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    }
    Strokes.push_back(MakeRectF(left, top, right - left, bottom - top));
    return GdipDrawPath(graphics, pen, path);
  }
  WorkRecorder() {
    Fills.clear(), Strokes.clear();
    draw::FillRectangleCall = Fill;
    draw::DrawPathCall = Stroke;
  }
  ~WorkRecorder() {
    draw::FillRectangleCall = GdipFillRectangle;
    draw::DrawPathCall = GdipDrawPath;
  }
};

bool Inside(const RectF& inner, const RectF& outer) {
  return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width &&
         inner.Y + inner.Height <= outer.Y + outer.Height;
}

}  // namespace

// A small redraw over a button draws only its own part of the face: the fills are cut down
// to the redrawn rectangle, and outlines and caption that miss it are left out. What it
// leaves in the rectangle is what a full repaint leaves there.
TEST_F(SkinButtonTest, ASmallRedrawWorksOnlyOnItsPartAndGivesTheFullRepaintsPixels) {
  constexpr int bx = 12, by = 14, bw = 200, bh = 90;  // its top-left corner reaches the border zone
  struct Place {
    const char* What;
    RectF Rect;
    bool Strokes;  // an outline passes through it
  };
  const Place places[] = {
      {"face, off the caption", MakeRectF(30, 70, 20, 20), false},
      {"caption", MakeRectF(bx + bw / 2 - 10, by + bh / 2 - 10, 20, 20), false},
      {"top-left corner, in the border zone", MakeRectF(2, 4, 20, 20), true},
      {"left edge, beside the window's border", MakeRectF(7, 40, 20, 20), true},
      {"bottom-right corner", MakeRectF(bx + bw - 10, by + bh - 10, 20, 20), true},
      {"middle of the top edge", MakeRectF(100, by - 10, 20, 20), true},
      {"a thin strip across the whole button", MakeRectF(0, 50, 289, 3), true},
  };
  // Over the kept base layer the button's look is copied once composed; built from the
  // background it is drawn, and then only its part of it.
  for (const bool overBase : {true, false}) {
    for (int frameStyle : {5, 0}) {
      SCOPED_TRACE(frameStyle == 0 ? "square" : "rounded");
      SCOPED_TRACE(overBase ? "over the base layer" : "from the background");
      SetBaseLayerEnabled(overBase);
      SkinOptions options = TestOptions(0, frameStyle);
      options.LayerAlpha = 150;
      Window w(options);
      SkinButton button;
      button.Create(w.Host, "一键定位", bx, by, bw, bh);
      const HDC frame = w.Record().FrameSurface.Dc;
      for (const Place& place : places) {
        SCOPED_TRACE(place.What);
        const IntRect r = RectFToIntRect(place.Rect);
        w.Skin.Repaint();
        std::vector<std::uint32_t> whole;
        for (int y = r.Top; y < r.Bottom; ++y) {
          for (int x = r.Left; x < r.Right; ++x) whole.push_back(w.Frame(x, y));
        }
        // Spoil the rectangle in the frame, background and all, so that only a redraw mends it.
        PatBlt(frame, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, WHITENESS);
        GdiFlush();

        WorkRecorder work;
        RedrawRect(w.Record(), place.Rect, 0);

        int differing = 0, worst = 0;
        std::size_t i = 0;
        for (int y = r.Top; y < r.Bottom; ++y) {
          for (int x = r.Left; x < r.Right; ++x, ++i) {
            const std::uint32_t a = whole[i], b = w.Frame(x, y);
            const int d = std::max({std::abs(A(a) - A(b)), std::abs(R(a) - R(b)), std::abs(G(a) - G(b)),
                                    std::abs(B(a) - B(b))});
            differing += d > 0 ? 1 : 0;
            worst = std::max(worst, d);
          }
        }
        EXPECT_EQ(differing, 0) << "pixels differ from the full repaint's, by up to " << worst;
        if (overBase) {
          EXPECT_TRUE(work.Fills.empty()) << "the kept look is copied";
          continue;
        }

        // Without cutting, a fill covers the whole face and a stroke the whole outline. The
        // gradient's fill keeps the face's top, where its colours start.
        const float top = std::min(place.Rect.Y - 1, static_cast<float>(by));
        const RectF reach =
            MakeRectF(place.Rect.X - 1, top, place.Rect.Width + 2, place.Rect.Y + place.Rect.Height + 1 - top);
        EXPECT_FALSE(work.Fills.empty()) << "the face is filled";
        for (const RectF& fill : work.Fills) {
          EXPECT_TRUE(Inside(fill, reach)) << "a fill reaches out to " << fill.X << ", " << fill.Y << ", " << fill.Width
                                           << ", " << fill.Height;
        }
        const RectF strokeReach =
            MakeRectF(place.Rect.X - 12, place.Rect.Y - 12, place.Rect.Width + 24, place.Rect.Height + 24);
        if (!place.Strokes) {
          EXPECT_TRUE(work.Strokes.empty()) << "no outline passes through it";
        }
        for (const RectF& stroke : work.Strokes) {
          // A strip across the whole button meets its left and right edges: a cut stroke then
          // takes in the two, but never more of the outline than that.
          const RectF limit =
              place.Rect.Width > 100 ? MakeRectF(-12, strokeReach.Y, 313, strokeReach.Height) : strokeReach;
          EXPECT_TRUE(Inside(stroke, limit)) << "a stroke reaches out to " << stroke.X << ", " << stroke.Y << ", "
                                             << stroke.Width << ", " << stroke.Height;
        }
      }
    }
  }
  SetBaseLayerEnabled(true);
}
