// Picture control: GIF playback by the frames' own delays, switching it off, hidden
// pictures, outlines and icons, pictures that cannot be read, and the window's icon area.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

class SkinPictureTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kLime = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;

// A window with no caption items, so that its controls are the test's own.
struct PlainWindow {
  PlainWindow() { skin.Create(host, {.ThemeColour = 0x00808080, .CaptionFlags = 0, .FixedSize = 1}); }
  TestHostWindow host;
  SkinWindow skin;

  const WindowRecord& Record() const { return RecordOf(skin.WindowIndex); }
  // The running timer of `control`, or none.
  const ControlTimer* TimerOf(const SkinControl& control) const {
    for (const ControlTimer& timer : Record().ControlTimers) {
      if (timer.ControlId == control.GetId()) return &timer;
    }
    return nullptr;
  }
  // One tick of the control's timer, as the system delivers it.
  void Tick(const SkinControl& control) const {
    const ControlTimer* timer = TimerOf(control);
    ASSERT_NE(timer, nullptr);
    SendMessageA(host, WM_TIMER, timer->Id, 0);
  }
  std::uint32_t Frame(int x, int y) const { return SurfacePixel(Record().FrameSurface, x, y); }
  std::uint32_t Background(int x, int y) const { return SurfacePixel(Record().BackgroundSurface, x, y); }
  // Pixels of `rect` where the frame differs from the background.
  int Drawn(const RectF& rect) const {
    int drawn = 0;
    for (int y = static_cast<int>(rect.Y); y < static_cast<int>(rect.Y + rect.Height); ++y) {
      for (int x = static_cast<int>(rect.X); x < static_cast<int>(rect.X + rect.Width); ++x) {
        drawn += Frame(x, y) != Background(x, y);
      }
    }
    return drawn;
  }
};

const RectF kPlace = MakeRectF(40, 60, 60, 40);
constexpr int kCentreX = 70;
constexpr int kCentreY = 80;

int CreateAt(SkinPicture& picture, HWND host, const std::vector<std::uint8_t>& bytes, int animate,
             int replaceZeroDelays = 0, ARGB border = 0) {
  return picture.CreateFromBytes(host, 40, 60, 60, 40, bytes, animate, replaceZeroDelays, border);
}

// Brightness of a stored pixel (its green channel; the window's grey background has 0x80).
int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }

}  // namespace

TEST_F(SkinPictureTest, AnimatedGifShowsEachFrameForItsOwnDelayAndPausesWhileHidden) {
  PlainWindow w;
  SkinPicture picture;
  ASSERT_NE(CreateAt(picture, w.host, ReadSourceFile("tests/data/three_frames.gif"), 1), 0);
  ASSERT_EQ(picture.FrameCount, 3);

  // Delays of 10, 20 and 30 hundredths: the timer runs for the delay of the frame shown.
  struct Step {
    ARGB colour;
    UINT interval;
  };
  const Step steps[] = {{kRed, 100}, {kLime, 200}, {kBlue, 300}, {kRed, 100}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    if (i > 0) w.Tick(picture);
    EXPECT_EQ(w.Frame(kCentreX, kCentreY), steps[i].colour);
    const ControlTimer* timer = w.TimerOf(picture);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval, steps[i].interval);
  }

  // Hidden, it gets no ticks: the frames stop where they are.
  picture.Visible(0);
  w.Tick(picture);
  w.Tick(picture);
  EXPECT_EQ(picture.FrameIndex, 1);
  EXPECT_EQ(w.Drawn(kPlace), 0);
  // Shown again, it shows the frame it had, and the next tick goes on with the next one.
  picture.Visible(1);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kRed);
  w.Tick(picture);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kLime);

  // A repaint of the whole window while it plays keeps the frame on screen and does not
  // move the animation on.
  w.skin.Repaint();
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kLime);
  EXPECT_EQ(picture.FrameIndex, 2);
  EXPECT_EQ(w.TimerOf(picture)->Interval, 200u);
}

TEST_F(SkinPictureTest, AnimateOffShowsTheFirstFrameAndStopsAtTheNextTick) {
  PlainWindow w;
  SkinPicture picture;
  CreateAt(picture, w.host, ReadSourceFile("tests/data/three_frames.gif"), 1);
  w.Tick(picture);
  w.Tick(picture);
  ASSERT_EQ(w.Frame(kCentreX, kCentreY), kBlue);

  EXPECT_EQ(picture.Animate(0), 0);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kRed);
  w.Tick(picture);
  EXPECT_EQ(w.TimerOf(picture), nullptr);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kRed);

  // Switched on again, it plays from the first frame.
  EXPECT_EQ(picture.Animate(1), 1);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kRed);
  w.Tick(picture);
  EXPECT_EQ(w.Frame(kCentreX, kCentreY), kLime);
}

TEST_F(SkinPictureTest, FramesWithoutADelayOfTheirOwn) {
  struct Case {
    const char* name;
    const char* file;
    int replaceZeroDelays;
    std::vector<std::int32_t> delays;  // given in place of the picture's own; empty: its own
    UINT interval;                     // of the timer after frame 1 was drawn
  };
  const Case cases[] = {
      {"zero delays kept: the system's shortest period", "tests/data/zero_delays.gif", 0, {}, 0},
      {"zero delays replaced by a tenth of a second", "tests/data/zero_delays.gif", 1, {}, 100},
      {"fewer delays than frames: a tenth of a second", "tests/data/three_frames.gif", 0, {20}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainWindow w;
    SkinPicture picture;
    CreateAt(picture, w.host, ReadSourceFile(c.file), 1, c.replaceZeroDelays);
    if (!c.delays.empty()) picture.FrameDelays = c.delays;
    w.Tick(picture);
    EXPECT_EQ(w.Frame(kCentreX, kCentreY), kLime);
    ASSERT_NE(w.TimerOf(picture), nullptr);
    EXPECT_EQ(w.TimerOf(picture)->Interval, c.interval);
  }
}

TEST_F(SkinPictureTest, BorderOneDrawsASunkenOutlineOverThePicture) {
  PlainWindow w;
  SkinPicture outlined;
  SkinPicture plain;
  // Empty pictures: only the outline can be seen.
  outlined.CreateFromBytes(w.host, 40, 60, 60, 40, {}, 0, 0, 1);
  plain.CreateFromBytes(w.host, 140, 60, 60, 40, {});
  EXPECT_LT(Green(w.Frame(70, 60)), 0x80 - 40) << "dark top edge";
  EXPECT_LT(Green(w.Frame(40, 80)), 0x80 - 40) << "dark left edge";
  EXPECT_GT(Green(w.Frame(70, 99)), 0x80 + 20) << "light bottom edge";
  EXPECT_GT(Green(w.Frame(99, 80)), 0x80 + 20) << "light right edge";
  EXPECT_EQ(w.Drawn(MakeRectF(42, 62, 56, 36)), 0) << "nothing inside the outline";
  EXPECT_EQ(w.Drawn(MakeRectF(140, 60, 60, 40)), 0) << "no outline without a border";

  // An icon is drawn scaled into its rectangle, the outline over it.
  SkinPicture icon;
  icon.CreateFromIcon(w.host, 40, 120, 32, 32, LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), 1);
  EXPECT_GT(w.Drawn(MakeRectF(42, 122, 28, 28)), 50);
  EXPECT_LT(Green(w.Frame(56, 120)), 0x80 - 40);
  EXPECT_EQ(icon.Animate(), 0);
}

TEST_F(SkinPictureTest, PicturesThatCannotBeReadGiveEmptyControls) {
  struct Case {
    const char* name;
    const char* file;  // none: no bytes at all
  };
  const Case cases[] = {
      {"GIF cut off in its first frame", "tests/data/truncated.gif"},
      {"text file named .png", "tests/data/text_named.png"},
      {"no bytes", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = c.file ? ReadSourceFile(c.file) : std::vector<std::uint8_t>{};
    ASSERT_EQ(bytes.empty(), c.file == nullptr) << "fixture missing";
    PlainWindow w;
    SkinPicture picture;
    EXPECT_NE(CreateAt(picture, w.host, bytes, 1, 1, 0), 0);
    EXPECT_EQ(picture.Image.GetHandle(), nullptr);
    EXPECT_EQ(picture.FrameCount, 0);
    EXPECT_EQ(w.Drawn(kPlace), 0);
    EXPECT_EQ(w.TimerOf(picture), nullptr) << "nothing to play";

    // The same bytes given to a picture that plays: it goes blank and its timer stops.
    SkinPicture playing;
    playing.CreateFromBytes(w.host, 140, 60, 60, 40, ReadSourceFile("tests/data/three_frames.gif"), 1);
    ASSERT_NE(w.TimerOf(playing), nullptr);
    playing.SetPicture(bytes);
    EXPECT_EQ(w.Drawn(MakeRectF(140, 60, 60, 40)), 0);
    w.Tick(playing);
    EXPECT_EQ(w.TimerOf(playing), nullptr);
  }
}

TEST_F(SkinPictureTest, TheWindowIconAreaDrawsNothingButTakesPresses) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 87, .FixedSize = 1});
  SkinPicture& icon = skin.IconControl;
  ASSERT_TRUE(icon.IsRegistered());
  const int index = FindControl(skin.WindowIndex, icon.GetId());
  const ControlRecord& record = ControlRecordOf(skin.WindowIndex, index);
  EXPECT_EQ(record.Kind, ControlKind::Picture);
  EXPECT_EQ(record.Pressable, 1);
  EXPECT_EQ(icon.Image.GetHandle(), nullptr);
  EXPECT_EQ(icon.FrameCount, 0);

  // Whatever the window drew there (its icon) stays as the background has it.
  SendMessageA(host, WM_MOUSEMOVE, 0, MAKELPARAM(19, 19));
  icon.Redraw();
  const WindowRecord& window = RecordOf(skin.WindowIndex);
  for (int y = 11; y < 27; ++y) {
    for (int x = 11; x < 27; ++x) {
      ASSERT_EQ(SurfacePixel(window.FrameSurface, x, y), SurfacePixel(window.BackgroundSurface, x, y)) << x << "," << y;
    }
  }

  SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(19, 19));
  EXPECT_EQ(skin.Pressing, 1);
  EXPECT_EQ(skin.PressedControl, index);
  EXPECT_EQ(skin.FocusControl, index);
  // Released away from it: no click (a click opens the system menu).
  SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
  EXPECT_EQ(skin.Pressing, 0);
  for (const ControlTimer& timer : RecordOf(skin.WindowIndex).ControlTimers) {
    EXPECT_NE(timer.ControlId, icon.GetId()) << "an empty picture runs no timer";
  }
}
