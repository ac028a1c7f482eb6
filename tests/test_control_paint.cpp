// The paint protocol of controls: preparing and finishing a control's rectangle, showing
// it at once or as a fade driven by the control's timer, and scaled image drawing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <vector>

#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surface.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/skin_button.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/layered_present.h"
#include "ui/window/skin_window.h"

namespace {

constexpr ARGB kRed = 0xFFC02020;
constexpr ARGB kBlue = 0xFF2020C0;
constexpr std::uint32_t kGrey = 0x00C0C0C0;  // the theme colour: a light background

// A control painted the way the control classes paint: the protocol around a fill of its
// rectangle less a 2-pixel ring (so that what the protocol restores shows), and a fade
// from `StartLevel` on its timer.
class PaintedControl : public SkinControl {
 public:
  // The default start of 153 sets how long the fade runs: ticks raise the level by 51 to 204 and
  // then 255. A start of 1 shows the new look at once, with no timer.
  explicit PaintedControl(ARGB colour, int startLevel = 153) : Colour(colour), StartLevel(startLevel) {}

  // Every message is logged before it is acted on. Timer ticks step the fade, and paints run the
  // begin, fill and end protocol. Any other message returns 0 after being logged.
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                        int present) override {
    Log.push_back({message, wParam, lParam, controlIndex, present});
    const RectF bounds = ControlRecordOf(windowIndex, controlIndex).Bounds;
    // The timer's wParam is passed on, and the fade level goes by reference. The fade test expects
    // FadeLevel back at 0 once the stopping tick has run.
    if (message == WM_TIMER) StepControlFade(windowIndex, controlIndex, wParam, bounds, FadeLevel);
    if (message != WM_PAINT) return 0;
    // BeginControlPaint still sees the old FadeLevel here, so a fade still running can be
    // completed before the new look is drawn. Resetting the level before this call would lose the
    // 255 step of that fade.
    BeginControlPaint(windowIndex, controlIndex, bounds, FadeLevel, present);
    // Only a paint the control shows itself (present 1) starts a fade. Composite paints for
    // controls drawn on top (present 0) leave the level alone.
    if (present == 1) FadeLevel = StartLevel;
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(Colour, &brush);
    // The fill is inset by 2 on each side. For bounds 40,40,30,30 it covers 42..67, so pixels 40
    // and 41 show only what the protocol itself put there.
    GdipFillRectangle(RecordOf(windowIndex).FrameSurface.Graphics, brush, bounds.X + 2, bounds.Y + 2,
                      bounds.Width - 4, bounds.Height - 4);
    GdipDeleteBrush(brush);
    // StartLevel decides how the paint is shown: at 1 it is blended once at alpha 255, and
    // otherwise a fade timer starts.
    EndControlPaint(windowIndex, controlIndex, bounds, StartLevel, present);
    return 0;
  }

  int Paints(int present) const {
    int n = 0;
    // The comparison adds 1 for each logged WM_PAINT whose present value matches.
    for (const ControlMessage& m : Log) n += m.Message == WM_PAINT && m.Present == present;
    return n;
  }

  ARGB Colour;
  int StartLevel;
  int FadeLevel = 0;
  std::vector<ControlMessage> Log;
};

// True when drawing on `graphics` is not clipped.
bool Unclipped(GpGraphics* graphics) {
  GpRegion* region = nullptr;
  GdipCreateRegion(&region);
  // GdipGetClip copies the current clip into the region. An infinite region means nothing clips
  // the drawing. The region is deleted before the result is returned.
  GdipGetClip(graphics, region);
  BOOL infinite = FALSE;
  GdipIsInfiniteRegion(region, graphics, &infinite);
  GdipDeleteRegion(region);
  return infinite != FALSE;
}

class ControlPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    // A fresh recorder for each test means Blends and Updates hold only the screen calls that test
    // makes.
    recorder = std::make_unique<GraphicsRecorder>();
  }
  void TearDown() override { recorder.reset(); }

  std::unique_ptr<GraphicsRecorder> recorder;  // what reaches the screen

  // The defaults give a fixed-size window with no caption buttons and a light theme fill.
  void Skin(const SkinOptions& options = {.ThemeColour = kGrey, .CaptionFlags = 0, .FixedSize = 1}) {
    skin.Create(host, options);
    // Clearing drops the screen calls made while the window was created, so the checks count only
    // the control's own paints.
    recorder->Clear();
  }
  WindowRecord& Record() { return RecordOf(skin.WindowIndex); }
  std::uint32_t Frame(int x, int y) { return SurfacePixel(Record().FrameSurface, x, y); }
  std::uint32_t Background(int x, int y) { return SurfacePixel(Record().BackgroundSurface, x, y); }
  void Mark(int x, int y, std::uint32_t value) {
    // GdiFlush makes pending GDI drawing reach the bits before they are written directly.
    GdiFlush();
    DIBSECTION dib{};
    GetObjectA(Record().FrameSurface.Bitmap, sizeof dib, &dib);
    // Rows are indexed from the bottom, as in a bottom-up DIB, so y = 0 is the last row in memory.
    // The raw value marks a pixel so a later check can tell whether a paint touched it.
    static_cast<std::uint32_t*>(dib.dsBm.bmBits)[static_cast<std::size_t>(dib.dsBm.bmHeight - 1 - y) *
                                                     dib.dsBm.bmWidth + x] = value;
  }
  // One tick of the control's timer, as the system would deliver it.
  void Tick(const SkinControl& control) {
    // The timer id comes from the window index and the control's current place in the table,
    // looked up by its id.
    SendMessageA(host, WM_TIMER, ControlTimerId(skin.WindowIndex, FindControl(skin.WindowIndex, control.GetId())), 0);
  }
  bool TimerRuns(const SkinControl& control) {
    // The check looks for a running timer by the control's id in the window's timer list, not by
    // its place in the table.
    for (const ControlTimer& t : Record().ControlTimers) {
      if (t.ControlId == control.GetId()) return true;
    }
    return false;
  }

  TestHostWindow host;
  SkinWindow skin;
};

}  // namespace

TEST_F(ControlPaintTest, CompositePaintOnlyDrawsIntoTheFrame) {
  Skin();
  PaintedControl control(kRed);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  // (40, 40) lies in the 2-pixel ring, so only the protocol could change it.
  Mark(40, 40, 0x12345678);  // in the ring the control leaves alone
  // A composite paint (present 0) draws only into the frame. It makes no blend or update and
  // starts no timer.
  SendToControl(skin.WindowIndex, 1, host, WM_PAINT, 0, -1, 0, 0);
  EXPECT_EQ(Frame(40, 40), 0x12345678u) << "nothing was copied from the background";
  EXPECT_EQ(Frame(50, 50), kRed);
  EXPECT_TRUE(recorder->Blends.empty());
  EXPECT_TRUE(recorder->Updates.empty());
  EXPECT_FALSE(TimerRuns(control));

  // Shown by the control itself, its rectangle is restored from the background first.
  control.StartLevel = 1;
  control.Redraw();
  EXPECT_EQ(Frame(40, 40), Background(40, 40));
  ASSERT_EQ(recorder->Blends.size(), 1u);
  EXPECT_EQ(recorder->Blends[0].Target, Record().WindowDc);
  EXPECT_EQ(recorder->Blends[0].Alpha, 255);
  EXPECT_EQ(recorder->Blends[0].Area().left, 40);
  EXPECT_EQ(recorder->Blends[0].Area().bottom, 70);
}

// Each case lists the alphas the ticks show: start + 51, start + 102, and so on, until 255. The
// tick after 255 only stops the timer.
TEST_F(ControlPaintTest, FadeRisesBy51PerTickAndStopsOnTheTickAfterFull) {
  const struct {
    int start;
    std::vector<int> shown;
  } cases[] = {
      {153, {204, 255}},
      {204, {255}},
      {102, {153, 204, 255}},
  };
  Skin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    PaintedControl control(kRed, c.start);
    control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
    recorder->Blends.clear();
    control.Redraw();
    // A fading paint blends nothing when Redraw runs. Only the ticks present the new look.
    EXPECT_TRUE(recorder->Blends.empty()) << "the ticks show the new look";
    ASSERT_TRUE(TimerRuns(control));
    for (std::size_t i = 0; i < c.shown.size(); ++i) Tick(control);
    EXPECT_EQ(recorder->Alphas(), c.shown);
    EXPECT_TRUE(TimerRuns(control));
    Tick(control);
    EXPECT_EQ(recorder->Alphas(), c.shown) << "the stopping tick shows nothing";
    EXPECT_FALSE(TimerRuns(control));
    // KillTimer fails here because the system timer was already removed along with the fade
    // record.
    EXPECT_FALSE(KillTimer(host, ControlTimerId(skin.WindowIndex, 1)));
    EXPECT_EQ(control.FadeLevel, 0);
    // Destroying the control frees place 1, so the next case's control takes it and the KillTimer
    // check still names the right timer.
    control.Destroy();
  }
}

TEST_F(ControlPaintTest, ShowsAtOnceWithoutAFade) {
  const struct {
    const char* name;
    int animate;
    int start;
  } cases[] = {
      {"start level 1", 1, 1},
      {"window without control animation", 0, 153},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHostWindow window;
    SkinWindow plain;
    // AnimateControls 0 turns the fade off even at start level 153.
    plain.Create(window, {.CaptionFlags = 0, .AnimateControls = c.animate, .FixedSize = 1});
    PaintedControl control(kRed, c.start);
    control.Register(window, MakeRectF(40, 40, 30, 30), ControlKind::Button);
    recorder->Blends.clear();
    control.Redraw();
    EXPECT_EQ(recorder->Alphas(), std::vector<int>{255});
    EXPECT_TRUE(RecordOf(plain.WindowIndex).ControlTimers.empty());
  }
}

// The first fade is at 204 when the second paint comes. The Begin step finishes it at 255, then
// the blue look fades 204, 255, and the third tick stops.
TEST_F(ControlPaintTest, NewPaintDuringAFadeCompletesItThenFadesAgain) {
  Skin();
  PaintedControl control(kRed, 153);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  control.Redraw();
  Tick(control);
  ASSERT_EQ(recorder->Alphas(), std::vector<int>{204});
  control.Colour = kBlue;
  control.Redraw();
  EXPECT_EQ(recorder->Alphas(), (std::vector<int>{204, 255})) << "the old look is completed first";
  EXPECT_EQ(Frame(50, 50), kBlue);
  ASSERT_TRUE(TimerRuns(control));
  Tick(control);
  Tick(control);
  Tick(control);
  EXPECT_EQ(recorder->Alphas(), (std::vector<int>{204, 255, 204, 255}));
  EXPECT_FALSE(TimerRuns(control));
}

TEST_F(ControlPaintTest, OverlappingControlsKeepTheirOrder) {
  Skin();
  // Both controls use start level 1, so every Redraw blends at once and no timer gets in the way.
  PaintedControl lower(kRed, 1);
  PaintedControl upper(kBlue, 1);
  // The rectangles overlap: lower covers 40..99 and upper covers 70..129. Upper was registered
  // later and is drawn above.
  lower.Register(host, MakeRectF(40, 40, 60, 60), ControlKind::Button);
  upper.Register(host, MakeRectF(70, 70, 60, 60), ControlKind::Button);
  const std::uint32_t outside = 0x0BADF00D;

  // The lower one repaints: the upper one is drawn again on top, within the lower's rect.
  Mark(101, 101, outside);
  lower.Redraw();
  EXPECT_EQ(Frame(50, 50), kRed);
  EXPECT_EQ(Frame(80, 80), kBlue) << "the upper control stays on top";
  EXPECT_EQ(Frame(101, 101), outside) << "drawing is clipped to the lower control";
  EXPECT_EQ(upper.Paints(0), 1);

  // The upper one repaints: the lower one shows again through its ring.
  Mark(69, 69, outside);
  upper.Redraw();
  EXPECT_EQ(Frame(70, 70), kRed);
  EXPECT_EQ(Frame(80, 80), kBlue);
  EXPECT_EQ(Frame(69, 69), outside);
  EXPECT_EQ(lower.Paints(0), 1);
}

TEST_F(ControlPaintTest, FocusFrameOnlyOnTheFocusedControlWhileTabbing) {
  const struct {
    bool focused;
    int showFocusFrame;
    bool framed;
  } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
  Skin();
  PaintedControl control(kRed, 1);
  PaintedControl other(kBlue, 1);
  control.Register(host, MakeRectF(40, 40, 40, 30), ControlKind::Button);
  other.Register(host, MakeRectF(150, 40, 40, 30), ControlKind::Button);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focused << " " << c.showFocusFrame);
    skin.FocusControl = c.focused ? 1 : 2;
    skin.ShowFocusFrame = c.showFocusFrame;
    control.Redraw();
    int drawn = 0;
    // Row y = 40 is the control's ring, restored from the background unless a focus frame is drawn
    // over it. A dashed frame changes some of its 40 pixels but not all.
    for (int x = 40; x < 80; ++x) drawn += Frame(x, 40) != Background(x, 40);
    if (c.framed) {
      EXPECT_GT(drawn, 5);
      EXPECT_LT(drawn, 40) << "dashed";
    } else {
      EXPECT_EQ(drawn, 0);
    }
  }
}

TEST_F(ControlPaintTest, BusyWindowPreparesNothing) {
  Skin();
  PaintedControl control(kRed, 1);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  Mark(40, 40, 0x12345678);
  // While Busy is set, BeginControlPaint neither restores the rectangle nor finishes a fade.
  skin.Busy = 1;
  BeginControlPaint(skin.WindowIndex, 1, MakeRectF(40, 40, 30, 30), 153, 1);
  skin.Busy = 0;
  EXPECT_EQ(Frame(40, 40), 0x12345678u);
  EXPECT_TRUE(recorder->Blends.empty()) << "not even a running fade is completed";
}

TEST_F(ControlPaintTest, LayeredWindowPresentsTheWholeSurfaceUnlessItShowedItLast) {
  Skin({.ThemeColour = kGrey, .CaptionFlags = 0, .LayerAlpha = 200, .FixedSize = 1});
  PaintedControl control(kRed, 1);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  // Clearing LastPresented makes the next present send the whole surface, with no dirty rectangle.
  Record().LastPresented = nullptr;  // the screen shows another surface
  control.Redraw();
  ASSERT_EQ(recorder->Blends.size(), 1u);
  EXPECT_EQ(recorder->Blends[0].Target, Record().PresentSurface.Dc);
  ASSERT_EQ(recorder->Updates.size(), 1u);
  EXPECT_FALSE(recorder->Updates[0].HasDirty);
  control.Redraw();
  ASSERT_GE(recorder->Updates.size(), 2u);
  ASSERT_TRUE(recorder->Updates.back().HasDirty);
  EXPECT_EQ(recorder->Updates.back().Dirty.left, 40);
  EXPECT_EQ(recorder->Updates.back().Dirty.right, 70);
  // Once the present surface was shown, later paints update only the control's rectangle, 40..70
  // across.
  EXPECT_EQ(Record().LastPresented, Record().PresentSurface.Dc);
}

TEST_F(ControlPaintTest, DrawImageScaledStretchesTheWholeImageOrThePartGiven) {
  // A 16 x 4 picture: red left half, blue right half, stretched 4 times.
  std::uint32_t pixels[16 * 4];
  // The row stride is 64 bytes, 16 pixels of 4 bytes each. Columns 0..7 are red and 8..15 blue.
  for (int i = 0; i < 16 * 4; ++i) pixels[i] = (i % 16) < 8 ? kRed : kBlue;
  GpBitmap* image = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(16, 4, 64, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels), &image), Ok);
  {
    TestSurface surface(80, 16);
    // Stretched from 16 to 64 pixels, red covers x 0..31 and blue 32..63. Pixel 70 lies beyond the
    // destination and stays 0.
    EXPECT_TRUE(DrawImageScaled(surface.Graphics(), image, MakeRectF(0, 0, 64, 16)));
    EXPECT_EQ(surface.Pixel(8, 8), kRed);
    EXPECT_EQ(surface.Pixel(56, 8), kBlue) << "the whole picture reaches across";
    EXPECT_EQ(surface.Pixel(70, 8), 0u);
  }
  {
    TestSurface surface(80, 16);
    // The source rectangle 8,0,8,4 is the blue half alone, so the whole destination is blue.
    EXPECT_TRUE(DrawImageScaled(surface.Graphics(), image, MakeRectF(0, 0, 64, 16), MakeRectF(8, 0, 8, 4)));
    EXPECT_EQ(surface.Pixel(8, 8), kBlue);
    EXPECT_EQ(surface.Pixel(56, 8), kBlue);
  }
  GdipDisposeImage(image);
}

TEST_F(ControlPaintTest, ClipHoldsAfterAControlBelowTouchedTheBorder) {
  Skin({.ThemeColour = kGrey, .CaptionFlags = 0, .LayerAlpha = 200, .FixedSize = 1});
  PaintedControl edge(kRed, 1);    // reaches into the border zone: its paint redraws edges
  PaintedControl middle(kBlue, 1);
  PaintedControl top(kRed, 1);
  // The edge control starts at x = 4, inside the window's border zone.
  edge.Register(host, MakeRectF(4, 60, 60, 60), ControlKind::Button);
  middle.Register(host, MakeRectF(40, 60, 60, 60), ControlKind::Button);
  top.Register(host, MakeRectF(90, 60, 40, 40), ControlKind::Button);
  // (110, 80) lies inside top (90..129) but outside middle (40..99).
  Mark(110, 80, 0x0BADF00D);
  middle.Redraw();
  EXPECT_EQ(edge.Paints(0), 1);
  EXPECT_EQ(top.Paints(0), 1);
  EXPECT_EQ(Frame(95, 80), kRed) << "the top control is drawn inside the middle one";
  // The mark shows that top was drawn only within middle's clip, even after edge's paint had
  // redrawn the border.
  EXPECT_EQ(Frame(110, 80), 0x0BADF00Du) << "and nowhere else";
}

TEST_F(ControlPaintTest, APaintGivenUpLeavesTheFrameUnclipped) {
  Skin();
  // A button whose paint is given up: painting the control below it moves that control
  // on top, so the button is no longer where its paint began.
  RecordingControl mover(kRed);
  mover.Register(host, MakeRectF(30, 30, 40, 40), ControlKind::Label);
  SkinButton button;
  button.Create(host, "OK", 40, 40, 80, 30);
  bool moved = false;
  mover.SetEventHandler(WM_PAINT, [&](int, int, WPARAM, LPARAM, int present) {
    if (present != 0 || moved) return;
    moved = true;
    // Moving itself to the top while painted under the button makes the button's own paint be
    // given up partway.
    mover.SetZOrder(1);
  });
  button.Redraw();
  ASSERT_TRUE(moved);
  EXPECT_TRUE(Unclipped(Record().FrameSurface.Graphics)) << "button";

  // The finish of a paint whose control is gone.
  const RectF rect = MakeRectF(150, 40, 30, 30);
  // BeginControlPaint clips the frame to `rect`. EndControlPaint is then given place 9, where no
  // control is registered, and must still lift the clip.
  BeginControlPaint(skin.WindowIndex, 1, rect, 0, 1);
  ASSERT_FALSE(Unclipped(Record().FrameSurface.Graphics));
  EndControlPaint(skin.WindowIndex, 9, rect, 1, 1);
  EXPECT_TRUE(Unclipped(Record().FrameSurface.Graphics)) << "control gone";
}

// A control below a button whose paint handler lets the lowest control go and registers a
// newcomer on top: the button moves down one place in the table while it paints.
TEST_F(ControlPaintTest, HooksHearTheirControlsPlaceAfterItsHandlerAndAMovedControlIsStillPainted) {
  // What the hook heard outlives the controls: removing them repaints the ones left.
  struct Heard {
    // The place the hook was given for its control.
    int Told;
    // The place a lookup by the control's id finds at that moment.
    int Has;
  };
  std::vector<Heard> heard;
  Skin();
  RecordingControl lowest;
  lowest.Register(host, MakeRectF(200, 100, 20, 20), ControlKind::Label);
  struct SwappingControl : RecordingControl {
    std::function<void()> AfterPaint;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                          int present) override {
      RecordingControl::HandleMessage(window, message, wParam, lParam, windowIndex, controlIndex, present);
      if (message == WM_PAINT && AfterPaint) AfterPaint();
      return 0;
    }
  } below;
  below.Colour = kRed;
  below.Register(host, MakeRectF(30, 30, 40, 40), ControlKind::Label);
  SkinButton button;
  button.Create(host, "OK", 40, 40, 80, 30);
  RecordingControl newcomer;
  below.AfterPaint = [&] {
    // The guard makes only the first paint swap the controls. After that, `lowest` is no longer
    // registered.
    if (!lowest.IsRegistered()) return;
    lowest.Destroy();
    newcomer.Register(host, MakeRectF(200, 100, 20, 20), ControlKind::Label);
  };
  below.SetEventHandler(WM_PAINT, [&](int windowIndex, int controlIndex, WPARAM, LPARAM, int) {
    // Each call records the place the hook was told next to the place a lookup finds for the same
    // control.
    heard.push_back({controlIndex, FindControl(windowIndex, below.GetId())});
  });

  button.Redraw();
  ASSERT_TRUE(newcomer.IsRegistered());
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front().Told, heard.front().Has) << "the hook is told the place its control has now";
  // `lowest` was first in the table, so removing it moves `below` down to place 1.
  EXPECT_EQ(heard.front().Has, 1);
  EXPECT_NE(Frame(100, 55), Background(100, 55)) << "the button's face is drawn, though it moved in the table";
  EXPECT_TRUE(Unclipped(Record().FrameSurface.Graphics));

  // A hook whose control its handler removed is not called at all.
  below.AfterPaint = nullptr;
  struct SelfRemoving : RecordingControl {
    LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM, int, int, int) override {
      // The control removes itself inside its own paint handler, before any hook could run.
      if (message == WM_PAINT) Destroy();
      return 0;
    }
  } leaving;
  leaving.Register(host, MakeRectF(150, 100, 20, 20), ControlKind::Label);
  int leavingCalls = 0;
  leaving.SetEventHandler(WM_PAINT, [&](int, int, WPARAM, LPARAM, int) { ++leavingCalls; });
  leaving.Redraw();
  EXPECT_FALSE(leaving.IsRegistered());
  EXPECT_EQ(leavingCalls, 0);
}

