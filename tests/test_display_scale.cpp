// The main window at every display scale: after a WM_DPICHANGED (which Wine never sends; the
// tests send it as Windows would), every rectangle, hit-test and font is its 96-DPI design
// value scaled with MulDiv(design, dpi, 96), and the round trip gives every rectangle back.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/app_globals.h"
#include "app/message_box/message_box.h"
#include "app/message_box/message_box_objects.h"
#include "app/program_main.h"
#include "tests/support/accessible_client.h"
#include "tests/support/graphics_recorder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/text_codec.h"
#include "ui/model/input_targets.h"
#include "ui/model/resize_zone.h"
#include "ui/model/window_model.h"
#include "ui/render/text_drawing.h"
#include "ui/window/input_routing.h"
#include "ui/window/skin_window.h"

namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

int S(int design, int dpi) { return MulDiv(design, dpi, 96); }

RECT SuggestedRect(int dpi) {
  return {kMainWindowLeft, kMainWindowTop, kMainWindowLeft + S(kMainWindowWidth, dpi),
          kMainWindowTop + S(kMainWindowHeight, dpi)};
}

void SendDpiChanged(HWND window, int dpi, RECT suggested) {
  SendMessageA(window, WM_DPICHANGED_MESSAGE, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Every control's pixel bounds, in table order.
std::vector<RectF> ControlBounds(HWND window) {
  std::vector<RectF> bounds;
  for (const auto& control : RecordOf(WindowIndexOf(window)).ControlTable) bounds.push_back(control->Bounds);
  return bounds;
}

void ExpectRect(const RectF& actual, int x, int y, int width, int height, int dpi, const char* what) {
  EXPECT_EQ(actual.X, static_cast<float>(x)) << what << " at " << dpi;
  EXPECT_EQ(actual.Y, static_cast<float>(y)) << what << " at " << dpi;
  EXPECT_EQ(actual.Width, static_cast<float>(width)) << what << " at " << dpi;
  EXPECT_EQ(actual.Height, static_cast<float>(height)) << what << " at " << dpi;
}

class DisplayScaleTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    window_ = OpenMainWindowAsAtStart();
    ASSERT_NE(window_, nullptr);
    MainSkin->SetOnFramePainted([this](HWND, GpGraphics*, HDC, int, int) { ++repaints_; });
  }
  void TearDown() override {
    CloseMainWindowAsAtExit(window_);
  }

  HWND window_ = nullptr;
  int repaints_ = 0;
};

}  // namespace

TEST_F(DisplayScaleTest, LayoutAfterAChangeIsTheDesignScaled) {
  GraphicsRecorder recorder;
  // From 192 first, so that every row, 96 too, is a change.
  SendDpiChanged(window_, 192, SuggestedRect(192));
  for (int dpi : kDpis) {
    SCOPED_TRACE(dpi);
    recorder.Clear();
    SendDpiChanged(window_, dpi, SuggestedRect(dpi));
    const RECT suggested = SuggestedRect(dpi);
    EXPECT_TRUE(SameRect(WindowRectOf(window_), suggested));
    const int W = S(kMainWindowWidth, dpi);
    const int H = S(kMainWindowHeight, dpi);
    // What reaches the screen is the new frame at the new size: a stale surface would show
    // the old size in the rectangle just set.
    ASSERT_FALSE(recorder.Updates.empty());
    EXPECT_EQ(recorder.Updates.back().Window, window_);
    EXPECT_EQ(recorder.Updates.back().Size.cx, W);
    EXPECT_EQ(recorder.Updates.back().Size.cy, H);
    EXPECT_EQ(MainSkin->WindowSize.Width, W);
    EXPECT_EQ(MainSkin->WindowSize.Height, H);
    EXPECT_EQ(RecordOf(WindowIndexOf(window_)).Dpi, dpi);

    ExpectRect(RepairButton->GetBounds(), S(17, dpi), S(32, dpi), S(256, dpi), S(136, dpi), dpi, "repair button");
    ExpectRect(InfoLabel->GetBounds(), S(11, dpi), S(176, dpi), S(264, dpi), S(24, dpi), dpi, "label");
    ExpectRect(MainSkin->IconControl.GetBounds(), S(11, dpi), S(11, dpi), S(16, dpi), S(16, dpi), dpi, "icon");
    // Close, minimise, skin: anchored to the right edge, 5 + 3 from it, then 11 + 28 per button.
    ASSERT_EQ(MainSkin->CaptionButtons.size(), 3u);
    const int widths[] = {39, 28, 28};
    for (int k = 0; k < 3; ++k) {
      ExpectRect(MainSkin->CaptionButtons[k]->GetBounds(), W - S(5 + 3 + 11 + 28 * (k + 1), dpi), S(6, dpi),
                 S(widths[k], dpi), S(19, dpi), dpi, "caption button");
    }
    MINMAXINFO info{};
    SendMessageA(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, S(28 * 3 + 11 + 40, dpi));
    EXPECT_EQ(info.ptMinTrackSize.y, S(40, dpi));
    // The resize bands: 8 at the top and left, 10 at the right, the bottom and the corners.
    EXPECT_EQ(ResizeZoneAt(S(10, dpi) - 1, S(8, dpi) - 1, W, H, dpi), ZoneTopLeft);
    EXPECT_EQ(ResizeZoneAt(S(10, dpi), S(8, dpi) - 1, W, H, dpi), ZoneTop);
    EXPECT_EQ(ResizeZoneAt(S(8, dpi) - 1, H / 2, W, H, dpi), ZoneLeft);
    EXPECT_EQ(ResizeZoneAt(S(8, dpi), H / 2, W, H, dpi), ZoneNone);
    EXPECT_EQ(ResizeZoneAt(W - S(10, dpi), H / 2, W, H, dpi), ZoneNone);
    EXPECT_EQ(ResizeZoneAt(W - S(10, dpi) + 1, H / 2, W, H, dpi), ZoneRight);
    EXPECT_EQ(ResizeZoneAt(W - 1, H - 1, W, H, dpi), ZoneBottomRight);
  }
}

TEST_F(DisplayScaleTest, HitTestsFollowTheScaledEdges) {
  for (int dpi : kDpis) {
    SCOPED_TRACE(dpi);
    SendDpiChanged(window_, dpi, SuggestedRect(dpi));
    const int index = WindowIndexOf(window_);
    auto hit = [&](int x, int y) {
      int id = 0;
      HitTestControlsAt(index, x, y, &id);
      return id;
    };
    const RectF b = RepairButton->GetBounds();
    const int left = S(17, dpi), top = S(32, dpi), right = left + S(256, dpi), bottom = top + S(136, dpi);
    EXPECT_EQ(static_cast<int>(b.X), left);
    EXPECT_EQ(hit(left, top), RepairButton->GetId());
    EXPECT_EQ(hit(right - 1, bottom - 1), RepairButton->GetId());
    EXPECT_EQ(hit(left - 1, top + 5), 0);
    EXPECT_EQ(hit(left + 5, top - 1), 0);
    EXPECT_EQ(hit(right, top + 5), 0);
    for (const auto& button : MainSkin->CaptionButtons) {
      const RectF r = button->GetBounds();
      EXPECT_EQ(hit(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height / 2)), button->GetId());
      EXPECT_EQ(hit(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height)), 0);
    }
    EXPECT_EQ(hit(S(11, dpi) + S(16, dpi) - 1, S(11, dpi)), MainSkin->IconControl.GetId());
    EXPECT_EQ(hit(S(11, dpi) + S(16, dpi), S(11, dpi)), 0);
  }
}

TEST_F(DisplayScaleTest, FontsAreScaledPixelSizesAndTheLineBoxGrows) {
  // Fonts the program sizes itself: a bold button font of 16 px and a label font of 9 px.
  SkinButton ownButton;
  ownButton.Create(window_, "own", 20, 20, 80, 24, {.FontSize = 16.0f, .FontStyle = FontStyleBold});
  SkinLabel ownLabel;
  ownLabel.Create(window_, "own", 20, 50, 80, 24, {.FontSize = 9.0f});
  GpFont* const ownButtonDesign = ownButton.GetFont();
  auto expectFont = [](GpFont* font, int size, int style, const char* what) {
    ASSERT_NE(font, nullptr) << what;
    REAL got = 0;
    GdipGetFontSize(font, &got);
    EXPECT_EQ(got, static_cast<REAL>(size)) << what;
    Unit unit = UnitWorld;
    GdipGetFontUnit(font, &unit);
    EXPECT_EQ(unit, UnitPixel) << what;
    INT gotStyle = -1;
    GdipGetFontStyle(font, &gotStyle);
    EXPECT_EQ(gotStyle, style) << what;
  };
  float previousHeight = 0;
  for (int dpi : kDpis) {
    SCOPED_TRACE(dpi);
    SendDpiChanged(window_, dpi, SuggestedRect(dpi));
    GpFont* font = RepairButton->GetFont();
    expectFont(font, S(12, dpi), FontStyleRegular, "default font");
    expectFont(ownButton.GetFont(), S(16, dpi), FontStyleBold, "button's own font");
    expectFont(ownLabel.GetFont(), S(9, dpi), FontStyleRegular, "label's own font");
    if (dpi == 96) {
      EXPECT_EQ(ownButton.GetFont(), ownButtonDesign) << "at 96 the font given itself";
    }
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(InfoLabel->GetFont(), font);  // one default font per DPI
    RectF box = MakeRectF(0, 0, 0, 0);
    ASSERT_TRUE(MeasureText(RecordOf(WindowIndexOf(window_)).FrameSurface.Graphics, AnsiToWide("一键定位", CP_ACP),
                            font, nullptr, MakeRectF(0, 0, 1000, 1000), box));
    if (previousHeight > 0) {
      // The line box grows with the font: in proportion to the DPI, within a pixel.
      EXPECT_NEAR(box.Height, previousHeight * dpi / 96.0f, 1.0f + 0.1f * dpi / 96.0f);
    } else {
      previousHeight = box.Height;
    }
  }
}

TEST_F(DisplayScaleTest, TheRoundTripGivesEveryRectangleBackAndRepeatsChangeNothing) {
  const RECT startRect = WindowRectOf(window_);
  const std::vector<RectF> start = ControlBounds(window_);
  for (int dpi : {144, 192, 96}) SendDpiChanged(window_, dpi, SuggestedRect(dpi));
  EXPECT_TRUE(SameRect(WindowRectOf(window_), startRect));
  const std::vector<RectF> back = ControlBounds(window_);
  ASSERT_EQ(back.size(), start.size());
  for (std::size_t i = 0; i < start.size(); ++i) {
    ExpectRect(back[i], static_cast<int>(start[i].X), static_cast<int>(start[i].Y), static_cast<int>(start[i].Width),
               static_cast<int>(start[i].Height), 96, "round trip");
  }

  SendDpiChanged(window_, 144, SuggestedRect(144));
  const RECT at144 = WindowRectOf(window_);
  const std::vector<RectF> bounds144 = ControlBounds(window_);
  repaints_ = 0;
  // The same DPI again, with another rectangle, and a zero DPI: nothing is laid out or shown.
  RECT elsewhere = SuggestedRect(144);
  OffsetRect(&elsewhere, 40, 40);
  SendDpiChanged(window_, 144, elsewhere);
  SendDpiChanged(window_, 0, elsewhere);
  EXPECT_EQ(repaints_, 0);
  EXPECT_TRUE(SameRect(WindowRectOf(window_), at144));
  EXPECT_EQ(RecordOf(WindowIndexOf(window_)).Dpi, 144);
  const std::vector<RectF> after = ControlBounds(window_);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].X, bounds144[i].X);
}

// The caption buttons are placed in pixels from the right edge at each DPI; the design
// places they report stay those they were made with at 96, whichever DPIs came before.
TEST_F(DisplayScaleTest, CaptionButtonsKeepTheirDesignPlacesThroughEveryChange) {
  ASSERT_EQ(MainSkin->CaptionButtons.size(), 3u);
  // 289 wide; close (39), minimise and skin (28 each), from 5 + 3 off the right edge.
  const int lefts[] = {289 - 8 - 39, 289 - 8 - 39 - 28, 289 - 8 - 39 - 56};
  for (int dpi : {96, 120, 144, 192, 120, 96}) {
    SCOPED_TRACE(dpi);
    SendDpiChanged(window_, dpi, SuggestedRect(dpi));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(MainSkin->CaptionButtons[k]->Left(), lefts[k]) << "button " << k;
      EXPECT_EQ(MainSkin->CaptionButtons[k]->Top(), 6) << "button " << k;
    }
  }
}

TEST_F(DisplayScaleTest, ASuggestedRectTooSmallIsRefusedAndAPressSurvivesTheChange) {
  // A press in progress: the button holds the capture while the DPI changes.
  const RectF b = RepairButton->GetBounds();
  const LPARAM at = MAKELPARAM(static_cast<int>(b.X + 10), static_cast<int>(b.Y + 10));
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  RECT tiny{kMainWindowLeft, kMainWindowTop, kMainWindowLeft + 10, kMainWindowTop + 10};
  SendDpiChanged(window_, 192, tiny);
  // The window keeps its place at its size at the new DPI: the controls stay inside it.
  EXPECT_TRUE(SameRect(WindowRectOf(window_), SuggestedRect(192)));
  EXPECT_EQ(MainSkin->WindowSize.Width, S(kMainWindowWidth, 192));
  // The press ends where the button is now; the window is whole and answers.
  const RectF scaled = RepairButton->GetBounds();
  EXPECT_EQ(scaled.X, static_cast<float>(S(17, 192)));
  SendMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  SendDpiChanged(window_, 96, SuggestedRect(96));
  EXPECT_TRUE(SameRect(WindowRectOf(window_), SuggestedRect(96)));
  EXPECT_EQ(MainSkin->Pressing, 0);
}

// Any process can send the message: a DPI the program cannot draw at is refused, and a
// suggested rectangle is taken only where it holds the window at the new DPI on a monitor;
// otherwise the window stays where it is, at its new size.
TEST_F(DisplayScaleTest, DpisOutOfRangeAndRectsThatCannotHoldTheWindowAreRefused) {
  const int w192 = S(kMainWindowWidth, 192);
  const int h192 = S(kMainWindowHeight, 192);
  const RECT kept192{kMainWindowLeft, kMainWindowTop, kMainWindowLeft + w192, kMainWindowTop + h192};
  struct Case {
    const char* Name;
    int Dpi;
    RECT Suggested;
    int DpiAfter;
    RECT RectAfter;
  };
  const Case cases[] = {
      {"65535", 65535, SuggestedRect(65535), 96, SuggestedRect(96)},
      {"beyond the most", kMostDrawableDpi + 1, SuggestedRect(kMostDrawableDpi + 1), 96, SuggestedRect(96)},
      {"1", 1, SuggestedRect(1), 96, SuggestedRect(96)},
      {"below the least", kLeastDrawableDpi - 1, SuggestedRect(kLeastDrawableDpi - 1), 96, SuggestedRect(96)},
      {"the least", kLeastDrawableDpi, SuggestedRect(kLeastDrawableDpi), kLeastDrawableDpi,
       SuggestedRect(kLeastDrawableDpi)},
      {"a rectangle elsewhere that holds the window", 192, {100, 120, 100 + w192, 120 + h192}, 192,
       {100, 120, 100 + w192, 120 + h192}},
      {"an empty rectangle", 192, {300, 300, 300, 300}, 192, kept192},
      {"a rectangle turned over", 192, {400, 400, 100, 100}, 192, kept192},
      {"a rectangle narrower than the window", 192, {100, 120, 100 + w192 - 10, 120 + h192}, 192, kept192},
      {"a rectangle off every screen", 192, {-30000, -30000, -30000 + w192, -30000 + h192}, 192, kept192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SendDpiChanged(window_, 96, SuggestedRect(96));
    ASSERT_TRUE(SameRect(WindowRectOf(window_), SuggestedRect(96)));
    SendDpiChanged(window_, c.Dpi, c.Suggested);
    EXPECT_EQ(RecordOf(WindowIndexOf(window_)).Dpi, c.DpiAfter);
    const RECT rect = WindowRectOf(window_);
    EXPECT_TRUE(SameRect(rect, c.RectAfter))
        << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom;
    EXPECT_EQ(MainSkin->WindowSize.Width, c.RectAfter.right - c.RectAfter.left);
    // Every control lies within the window.
    for (const RectF& bounds : ControlBounds(window_)) {
      EXPECT_LE(bounds.X + bounds.Width, static_cast<float>(MainSkin->WindowSize.Width));
      EXPECT_LE(bounds.Y + bounds.Height, static_cast<float>(MainSkin->WindowSize.Height));
    }
  }
}

// What a screen reader reads as a control's place is its rectangle on the screen in pixels, at
// every DPI the window has had.
TEST_F(DisplayScaleTest, AccessibleLocationsAreThePhysicalScreenRectangles) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (int dpi : {120, 192, 144, 96}) {
    SCOPED_TRACE(dpi);
    SendDpiChanged(window_, dpi, SuggestedRect(dpi));
    IAccessible* object = AccessibleOf(window_);
    ASSERT_NE(object, nullptr);
    const RECT origin = WindowRectOf(window_);
    const ChildInfo button = FindChild(object, L"一键定位");
    ASSERT_NE(button.Id, 0);
    EXPECT_EQ(button.Screen.left, origin.left + S(17, dpi));
    EXPECT_EQ(button.Screen.top, origin.top + S(32, dpi));
    EXPECT_EQ(button.Screen.right, origin.left + S(17, dpi) + S(256, dpi));
    EXPECT_EQ(button.Screen.bottom, origin.top + S(32, dpi) + S(136, dpi));
    const ChildInfo close = FindChild(object, L"关闭");
    ASSERT_NE(close.Id, 0);
    EXPECT_EQ(close.Screen.right - close.Screen.left, S(39, dpi));
    EXPECT_EQ(close.Screen.left, origin.left + S(kMainWindowWidth, dpi) - S(5 + 3 + 11 + 28, dpi));
    object->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

// A change while a fade runs: the fade goes on at the new size and ends with the frame shown.
TEST_F(DisplayScaleTest, AChangeDuringAFadeEndsWithTheNewFrameShown) {
  MainSkin->Repaint(std::nullopt, std::nullopt, true);
  SendDpiChanged(window_, 144, SuggestedRect(144));
  for (int tick = 0; tick < 8 && MainSkin->Busy != 0; ++tick) {
    SendMessageA(window_, WM_TIMER, FadeTimerId, 0);
  }
  EXPECT_EQ(MainSkin->Busy, 0);
  EXPECT_EQ(MainSkin->WindowSize.Width, S(kMainWindowWidth, 144));
  EXPECT_EQ(RepairButton->GetBounds().Width, static_cast<float>(S(256, 144)));
}

namespace {

std::function<void()> InsideTheLoop;

void CALLBACK RunInsideTheLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (InsideTheLoop) std::exchange(InsideTheLoop, nullptr)();
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

}  // namespace

// A box opened from an owner at 192 DPI is made at 192: its size, buttons and place are the
// design values scaled, centred on the work area of the owner's monitor. Inside its modal
// loop a change of the box's own DPI keeps its layout (scaled anew), and a change of the
// owner's DPI lays the owner out as ever.
TEST_F(DisplayScaleTest, TheMessageBoxIsMadeAtItsOwnersDpiAndKeepsItsLayoutThroughAChange) {
  SendDpiChanged(window_, 192, SuggestedRect(192));
  bool checked = false;
  InsideTheLoop = [&] {
    HWND box = MessageBoxSkin->WindowIndex > 0 ? RecordOf(MessageBoxSkin->WindowIndex).Hwnd : nullptr;
    ASSERT_NE(box, nullptr);
    int dpi = 192;
    RECT rect = WindowRectOf(box);
    EXPECT_EQ(rect.right - rect.left, S(320, dpi));
    EXPECT_EQ(rect.bottom - rect.top, S(150, dpi));
    const RECT work = WorkAreaOf(window_);
    EXPECT_EQ(rect.left, work.left + (work.right - work.left - S(320, dpi)) / 2);
    EXPECT_EQ(rect.top, work.top + (work.bottom - work.top - S(150, dpi)) / 2);
    EXPECT_EQ(RecordOf(MessageBoxSkin->WindowIndex).Dpi, dpi);
    auto expectButtons = [&](int at) {
      ExpectRect(MessageBoxButton1->GetBounds(), S(320 - 83, at), S(150 - 36, at), S(70, at), S(24, at), at, "button 1");
      ExpectRect(MessageBoxButton2->GetBounds(), S(320 - 83 - 75, at), S(150 - 36, at), S(70, at), S(24, at), at,
                 "button 2");
      REAL size = 0;
      GdipGetFontSize(MessageBoxButton1->GetFont(), &size);
      EXPECT_EQ(size, static_cast<REAL>(S(12, at)));
    };
    expectButtons(dpi);
    dpi = 144;
    const RECT suggested{rect.left, rect.top, rect.left + S(320, dpi), rect.top + S(150, dpi)};
    SendDpiChanged(box, dpi, suggested);
    EXPECT_TRUE(SameRect(WindowRectOf(box), suggested));
    expectButtons(dpi);
    // The owner, disabled behind the box, takes its own change.
    SendDpiChanged(window_, 120, SuggestedRect(120));
    EXPECT_EQ(RepairButton->GetBounds().Width, static_cast<float>(S(256, 120)));
    checked = true;
    PostMessageA(box, WM_CLOSE, 0, 0);
  };
  SetTimer(nullptr, 0, 10, RunInsideTheLoop);
  MessageBoxOptions options;
  options.ButtonSet = 1;
  options.Beep = 0;
  SkinMessageBox(window_, "ok", options);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(SameRect(WindowRectOf(window_), SuggestedRect(120)));
}

// The close effect at 192 DPI runs over the scaled window and ends with the window gone.
TEST_F(DisplayScaleTest, TheCloseEffectRunsAtTheNewScale) {
  SendDpiChanged(window_, 192, SuggestedRect(192));
  SendMessageA(window_, WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(window_));
}
