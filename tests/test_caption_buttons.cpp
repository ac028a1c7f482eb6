// Caption buttons: where the window puts them, which sprite frame each look draws, the
// window commands they post, the disabled button and the tip on entering.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surface.h"
#include "ui/engine/engine_globals.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// Each test needs the engine started before it creates a SkinWindow. SetUp calls
// EnsureEngineStarted so that this order holds for every test in the fixture.
class CaptionButtonTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

// The host style with both system boxes. Tests that look up the type 8 and type 16 buttons use it;
// the placement test uses a host with only WS_MINIMIZEBOX.
constexpr DWORD kBothBoxes = WS_POPUP | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A linear search in CaptionButtons order that returns the first button of the type. It returns
// nullptr when the flags produced no such button, which is why callers assert on the result before
// dereferencing it.
SkinCaptionButton* ButtonOfType(SkinWindow& skin, int type) {
  for (auto& button : skin.CaptionButtons) {
    if (button->GetButtonType() == type) return button.get();
  }
  return nullptr;
}

// Bounds are read from the window's control record, not from the button object. The id is turned
// into an index with FindControl, so the result reflects wherever the window has since moved the
// button.
RectF BoundsOf(const SkinWindow& skin, const SkinCaptionButton& button) {
  return ControlRecordOf(skin.WindowIndex, FindControl(skin.WindowIndex, button.GetId())).Bounds;
}

// Halves and truncates toward zero. For example, X 242 and width 39 give x 261 (from 261.5), and Y
// 6 and height 19 give y 15 (from 15.5).
POINT CentreOf(const RectF& r) {
  return {static_cast<LONG>(r.X + r.Width / 2), static_cast<LONG>(r.Y + r.Height / 2)};
}

// SendMessageA is synchronous, so the window has handled the input when this returns. Only a
// button-down carries MK_LBUTTON. The point is packed as client coordinates with MAKELPARAM.
void Mouse(HWND window, UINT message, POINT at) {
  SendMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
}

// A press on `at` and the release there: a click when both hit the same control.
void Click(HWND window, POINT at) {
  // The move comes first so that the control is hovered when the press arrives, as with a real
  // pointer. Any command the click posts still waits in the queue until PumpMessages.
  Mouse(window, WM_MOUSEMOVE, at);
  Mouse(window, WM_LBUTTONDOWN, at);
  Mouse(window, WM_LBUTTONUP, at);
}

// Pixels of `bounds` in the window's frame that differ (by more than 2 in a channel) from
// the background with the sprite part `frame` drawn scaled over it. The two top rows are
// left out: the window's border runs through them.
int MismatchesWithSpriteFrame(const SkinWindow& skin, const RectF& bounds, const RectF& frame) {
  // The expected image is built in a separate TestSurface the size of the bounds. It is compared
  // pixel for pixel with the same rectangle of the window's frame surface.
  const WindowRecord& record = RecordOf(skin.WindowIndex);
  const int left = static_cast<int>(bounds.X);
  const int top = static_cast<int>(bounds.Y);
  const int width = static_cast<int>(bounds.Width);
  const int height = static_cast<int>(bounds.Height);
  TestSurface expected(width, height);
  // GdiFlush makes batched GDI work on this thread land before the background surface is read.
  GdiFlush();
  // Starting from the window's own background means sprite pixels with transparency blend over the
  // same pixels the window blended them over.
  BitBlt(expected.Dc(), 0, 0, width, height, record.BackgroundSurface.Dc, left, top, SRCCOPY);
  // The source rectangle `frame` is stretched onto the whole of the bounds, in pixel units.
  GdipDrawImageRectRect(expected.Graphics(), CaptionButtonSprite->GetHandle(), 0, 0, bounds.Width, bounds.Height,
                        frame.X, frame.Y, frame.Width, frame.Height, UnitPixel, nullptr, nullptr, nullptr);
  int mismatches = 0;
  for (int y = 2; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t want = expected.Pixel(x, y);
      const std::uint32_t got = SurfacePixel(record.FrameSurface, left + x, top + y);
      // The four bytes of each pixel are compared in turn. One byte off by more than 2 counts the
      // pixel once, and the break stops a second count. For example, want 0xFF102030 and got
      // 0xFF102034 differ by 4 in the low byte, giving one mismatch.
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF)) > 2) {
          ++mismatches;
          break;
        }
      }
    }
  }
  return mismatches;
}

// Ticks of the button's fade timer until the fade has ended and its timer is gone.
int FadeTicks(const SkinWindow& skin, const SkinCaptionButton& button) {
  // At most ten ticks are tried, and -1 means the timer was still there after all of them. The
  // timer is looked up afresh on each pass, since a tick may end the fade and remove it.
  for (int ticks = 0; ticks < 10; ++ticks) {
    const ControlTimer* running = nullptr;
    for (const ControlTimer& timer : RecordOf(skin.WindowIndex).ControlTimers) {
      // The loop does not stop at a match, so the last timer listed for this button is the one
      // ticked.
      if (timer.ControlId == button.GetId()) running = &timer;
    }
    if (!running) return ticks;
    // The tick arrives as the system would deliver it: WM_TIMER to the host with the timer's id,
    // leaving the window to route it to the button.
    SendMessageA(RecordOf(skin.WindowIndex).Hwnd, WM_TIMER, running->Id, 0);
  }
  return -1;
}

// The sprite's source rectangles, as the sprite is laid out.
RectF SpriteFrame(int x, bool close = false) { return MakeRectF(static_cast<float>(x), 2, close ? 39.0f : 28.0f, 19); }

}  // namespace

// Each case builds its own host and window, then checks the buttons in CaptionButtons order.
// Buttons sit at Y 6 and are 19 high. In the first case the 39-wide close button at 242 ends at
// 281, and each next button steps left by 28: 242 − 28 = 214, then 214 − 28 = 186.
TEST_F(CaptionButtonTest, CaptionFlagsPlaceTheButtonsRightAlignedInTheirNormalLook) {
  struct Placed {
    int type;
    int x;
    int width;
    int spriteX;
  };
  struct Case {
    const char* name;
    int flags;
    std::vector<Placed> buttons;
    bool icon;
  };
  const Case cases[] = {
      {"icon, title, close, minimise, skin", 87, {{4, 242, 39, 0}, {16, 214, 28, 294}, {64, 186, 28, 468}}, true},
      {"close only", 0x404, {{4, 242, 39, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkinWindow skin;
    TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX);
    skin.Create(host, {.CaptionFlags = c.flags, .FixedSize = 1});
    // Stops the case before the loop would index past the end when the count differs.
    ASSERT_EQ(skin.CaptionButtons.size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      const Placed& want = c.buttons[i];
      SCOPED_TRACE("type " + std::to_string(want.type));
      const SkinCaptionButton& button = *skin.CaptionButtons[i];
      EXPECT_EQ(button.GetButtonType(), want.type);
      const RectF b = BoundsOf(skin, button);
      EXPECT_EQ(b.X, want.x);
      EXPECT_EQ(b.Y, 6);
      EXPECT_EQ(b.Width, want.width);
      EXPECT_EQ(b.Height, 19);
      // The close button, type 4, is compared with the wide frame; every other type with the
      // narrow one.
      EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(want.spriteX, want.type == 4)), 0);
    }
    EXPECT_EQ(skin.IconControl.IsRegistered(), c.icon);
  }
}

// One window carries all four types. For each, the look after hovering and after pressing is
// matched to its sprite part. The "> 20" checks prove the new look really differs from the one
// before, so a look that drew nothing new would fail.
TEST_F(CaptionButtonTest, HoverAndPressDrawTheirSpriteFrames) {
  struct Case {
    int type;
    int normal, hover, pressed;
  };
  const Case cases[] = {
      {4, 0, 40, 80},       {8, 120, 149, 178},   {16, 294, 323, 352},
      {64, 468, 497, 526},
  };
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  // The flags of the placement test's first case with 8 ORed in. The loop asserts that a button of
  // each listed type exists.
  skin.Create(host, {.CaptionFlags = 87 | 8, .FixedSize = 1});
  // A point well below the buttons (they span y 6 to 25), used both to release the press and to
  // leave.
  const POINT empty{140, 120};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    SkinCaptionButton* button = ButtonOfType(skin, c.type);
    ASSERT_NE(button, nullptr);
    const RectF b = BoundsOf(skin, *button);
    const bool close = c.type == 4;
    Mouse(host, WM_MOUSEMOVE, CentreOf(b));
    EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(c.hover, close)), 0) << "hover";
    EXPECT_GT(MismatchesWithSpriteFrame(skin, b, SpriteFrame(c.normal, close)), 20) << "hover differs from normal";
    // The hover look fades in from 102 (shown at 153, 204, 255), the pressed one from 153.
    EXPECT_EQ(FadeTicks(skin, *button), 4);
    Mouse(host, WM_LBUTTONDOWN, CentreOf(b));
    EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(c.pressed, close)), 0) << "pressed";
    EXPECT_GT(MismatchesWithSpriteFrame(skin, b, SpriteFrame(c.hover, close)), 20) << "pressed differs from hover";
    // The fade moves in steps of 51. The hover look goes 102, 153, 204, 255, and the count of 4
    // includes the tick after which the timer is gone. The pressed look, from 153, needs only 204,
    // 255 and that last tick, hence 3.
    EXPECT_EQ(FadeTicks(skin, *button), 3);
    // Released away from the button: no click; leaving it shows the normal look again.
    Mouse(host, WM_LBUTTONUP, empty);
    Mouse(host, WM_MOUSEMOVE, empty);
    EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(c.normal, close)), 0) << "normal after leaving";
  }
}

// Every case expects exactly one OnClick, with ControlKind::CaptionButton as the kind, whether or
// not its type posts a command. Types 64 and 256 post none.
TEST_F(CaptionButtonTest, ClicksPostTheWindowCommandsOfTheirType) {
  struct Case {
    int type;
    std::vector<std::pair<UINT, WPARAM>> posted;
  };
  const Case cases[] = {
      {4, {{WM_CLOSE, 0}}},
      {16, {{WM_SYSCOMMAND, SC_MINIMIZE}}},
      {64, {}},
      {256, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    SkinWindow skin;
    TestHostWindow host(289, 206, kBothBoxes);
    skin.Create(host, {.CaptionFlags = 0x400 | 4 | 16 | 64 | 256, .FixedSize = 1});
    std::vector<std::pair<UINT, WPARAM>> commands;
    std::vector<int> clicks;
    // The commands are recorded and kept from the system, so the window stays as it is.
    skin.OnMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      if (message != WM_CLOSE && message != WM_SYSCOMMAND) return -1;
      // The system uses the four low bits of a WM_SYSCOMMAND wParam internally, so they are masked
      // off before comparing with SC_MINIMIZE. WM_CLOSE's wParam is kept whole.
      commands.emplace_back(message, wParam & (message == WM_SYSCOMMAND ? 0xFFF0 : ~WPARAM{0}));
      return 0;
    };
    skin.OnClick = [&](HWND, int, HostedControl*, int kind) { clicks.push_back(kind); };
    SkinCaptionButton* button = ButtonOfType(skin, c.type);
    ASSERT_NE(button, nullptr);
    Click(host, CentreOf(BoundsOf(skin, *button)));
    EXPECT_TRUE(commands.empty()) << "posted, not sent";
    // Only after the queue is pumped do the posted commands reach OnMessage and land in
    // `commands`.
    PumpMessages();
    EXPECT_EQ(commands, c.posted);
    EXPECT_EQ(clicks, std::vector<int>{ControlKind::CaptionButton}) << "the application hears of every click";
  }

  // A window that is minimised already is not minimised again.
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  skin.Create(host, {.CaptionFlags = 0x400 | 4 | 16, .FixedSize = 1});
  // The point is read while the window is still normal. The click below is sent to the iconic host
  // at that same client point.
  const POINT minimise = CentreOf(BoundsOf(skin, *ButtonOfType(skin, 16)));
  ShowWindow(host, SW_MINIMIZE);
  PumpMessages();
  ASSERT_TRUE(IsIconic(host));
  int commands = 0;
  // This handler returns -1 for every message and only counts WM_SYSCOMMAND. A count of zero after
  // the pump means the minimise button posted nothing.
  skin.OnMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_SYSCOMMAND) ++commands;
    return -1;
  };
  Click(host, minimise);
  PumpMessages();
  EXPECT_EQ(commands, 0);
}

// The same type 8 button changes only its normal look, from the part at 120 to the one at 207 and
// back. Its bounds are read again after each resize.
TEST_F(CaptionButtonTest, MaximiseThenRestoreAndTheButtonShowsTheRestoreGlyph) {
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  skin.Create(host, {.CaptionFlags = 0x400 | 4 | 8, .FixedSize = 1});
  std::vector<WPARAM> commands;
  // Every message returns -1, and the host really ends up zoomed, so here the commands do reach
  // the system. Only their masked command values are recorded.
  skin.OnMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_SYSCOMMAND) commands.push_back(wParam & 0xFFF0);
    return -1;
  };
  SkinCaptionButton* maximise = ButtonOfType(skin, 8);
  ASSERT_NE(maximise, nullptr);
  EXPECT_EQ(MismatchesWithSpriteFrame(skin, BoundsOf(skin, *maximise), SpriteFrame(120)), 0);

  Click(host, CentreOf(BoundsOf(skin, *maximise)));
  PumpMessages();
  ASSERT_TRUE(IsZoomed(host));
  // The window's own repaint after the resize draws the button's normal look: now the
  // restore glyph.
  RectF b = BoundsOf(skin, *maximise);
  EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(207)), 0);
  EXPECT_GT(MismatchesWithSpriteFrame(skin, b, SpriteFrame(120)), 20);

  // A second click on the same button, which now shows the restore glyph, must post SC_RESTORE, as
  // the list check below confirms.
  Click(host, CentreOf(b));
  PumpMessages();
  EXPECT_FALSE(IsZoomed(host));
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE}));
  b = BoundsOf(skin, *maximise);
  // Moving to an empty point takes the hover off the button, so its normal look rather than the
  // hover look is compared.
  Mouse(host, WM_MOUSEMOVE, {140, 120});
  EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(120)), 0) << "the maximise glyph is back";
}

TEST_F(CaptionButtonTest, DisabledButtonKeepsItsNormalLookAndIgnoresTheMouse) {
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  // A press that no control takes would drag the window.
  skin.Create(host, {.CaptionFlags = 0x400 | 4, .FixedSize = 1, .NoDrag = 1});
  int closes = 0;
  skin.OnMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message != WM_CLOSE) return -1;
    ++closes;
    return 0;
  };
  // With these flags the window has only the type 4 button, as the "close only" placement case
  // shows, so index 0 is the close button.
  SkinCaptionButton& close = *skin.CaptionButtons[0];
  const RectF b = BoundsOf(skin, close);
  // Hovered first, then disabled: the repaint that follows shows the normal look.
  Mouse(host, WM_MOUSEMOVE, CentreOf(b));
  close.Disabled(1);
  // SpriteFrame(0, true) is the close button's normal part, the same look it had before the hover.
  EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(0, true)), 0);
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    // Each message is sent one pixel right of centre, still inside the button, and the look is
    // checked after each one.
    Mouse(host, message, {CentreOf(b).x + 1, CentreOf(b).y});
    EXPECT_EQ(MismatchesWithSpriteFrame(skin, b, SpriteFrame(0, true)), 0) << message;
  }
  PumpMessages();
  EXPECT_EQ(closes, 0);
  // LastMessage still being WM_PAINT means the repaint that followed Disabled was the last
  // delivery, and none of the three mouse messages reached the button.
  EXPECT_EQ(close.LastMessage, WM_PAINT) << "mouse input of a disabled button is not taken";
}

TEST_F(CaptionButtonTest, EnteringAButtonShowsItsTip) {
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  skin.Create(host, {.CaptionFlags = 0x400 | 4 | 16, .FixedSize = 1});
  ASSERT_NE(skin.TooltipWindow, nullptr);
  // TipText only stores the text; the tooltip window has no tool until the pointer enters a
  // button.
  skin.CaptionButtons[0]->TipText(std::string("关闭"));
  skin.CaptionButtons[1]->TipText(std::string("最小化"));
  EXPECT_EQ(SendMessageA(skin.TooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 0) << "no tool before the first tip";

  // Looks up the tool by host window and control id, the pair it was added under, and returns its
  // text, or an empty string from the zeroed buffer.
  auto tipOf = [&](const SkinCaptionButton& button) {
    char text[80] = {};
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = host;
    tool.uId = static_cast<UINT_PTR>(button.GetId());
    tool.lpszText = text;
    SendMessageA(skin.TooltipWindow, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return std::string(text);
  };
  // Entering each button adds that button's own tool, so the count grows to two rather than one
  // tool being reused.
  Mouse(host, WM_MOUSEMOVE, CentreOf(BoundsOf(skin, *skin.CaptionButtons[0])));
  EXPECT_EQ(SendMessageA(skin.TooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(tipOf(*skin.CaptionButtons[0]), "关闭");
  Mouse(host, WM_MOUSEMOVE, CentreOf(BoundsOf(skin, *skin.CaptionButtons[1])));
  EXPECT_EQ(SendMessageA(skin.TooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(tipOf(*skin.CaptionButtons[1]), "最小化");
}

// In both cases a hover starts the close button's fade timer. Hiding it, or freezing it, must then
// end the fade at once: the timer record is gone and FadeLevel is back to 0.
TEST_F(CaptionButtonTest, HidingOrFreezingMidFadeEndsTheFade) {
  for (const bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "frozen" : "hidden");
    SkinWindow skin;
    TestHostWindow host(289, 206, kBothBoxes);
    skin.Create(host, {.CaptionFlags = 0x400 | 4 | 16, .FixedSize = 1});
    SkinCaptionButton& close = *skin.CaptionButtons[0];
    // True while any control timer of the window belongs to the close button.
    auto fading = [&] {
      for (const ControlTimer& timer : RecordOf(skin.WindowIndex).ControlTimers) {
        if (timer.ControlId == close.GetId()) return true;
      }
      return false;
    };
    Mouse(host, WM_MOUSEMOVE, CentreOf(BoundsOf(skin, close)));
    ASSERT_TRUE(fading());

    if (freeze) {
      close.Freeze();
    } else {
      close.Visible(0);
    }
    EXPECT_FALSE(fading()) << "its ticks would no longer reach it";
    EXPECT_EQ(close.FadeLevel, 0);
  }
}

TEST_F(CaptionButtonTest, TipFollowsTheButtonWhenTheWindowResizes) {
  SkinWindow skin;
  TestHostWindow host(289, 206, kBothBoxes);
  // Unlike the other tests, FixedSize is not passed here.
  skin.Create(host, {.CaptionFlags = 0x400 | 4 | 16});
  SkinCaptionButton& close = *skin.CaptionButtons[0];
  close.TipText(std::string("close"));
  Mouse(host, WM_MOUSEMOVE, CentreOf(BoundsOf(skin, close)));
  ASSERT_EQ(SendMessageA(skin.TooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 1);
  auto toolRect = [&] {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = host;
    tool.uId = static_cast<UINT_PTR>(close.GetId());
    SendMessageA(skin.TooltipWindow, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
    return tool.rect;
  };
  // Read after the first entry, once the tool exists.
  const RECT before = toolRect();

  SetWindowPos(host, nullptr, 0, 0, 389, 206, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RectF moved = BoundsOf(skin, close);
  // before.left is the button's old X, so the button must have shifted by exactly the 100 pixels
  // added (289 to 389).
  ASSERT_EQ(moved.X, before.left + 100) << "the button moved with the right edge";
  const RECT after = toolRect();
  EXPECT_EQ(after.left, static_cast<LONG>(moved.X));
  EXPECT_EQ(after.top, static_cast<LONG>(moved.Y));
  EXPECT_EQ(after.right, static_cast<LONG>(moved.X + moved.Width));
  EXPECT_EQ(after.bottom, static_cast<LONG>(moved.Y + moved.Height));
}
