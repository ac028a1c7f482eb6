// Window property operations and event setters of a skinned window.
#include <gtest/gtest.h>

#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

class WindowPropertiesTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

}  // namespace

TEST_F(WindowPropertiesTest, SettersStoreAndRepaintOnlyWhenTheyShould) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.ThemeColour = 0x00806040, .CaptionFlags = 87, .LayerAlpha = 150, .FixedSize = 1});
  int repaints = 0;
  skin.SetOnFramePainted([&](HWND, GpGraphics*, HDC, int, int) { ++repaints; });

  EXPECT_EQ(skin.SetStretchPicture(0), 0);
  EXPECT_EQ(repaints, 0) << "the same value does not repaint";
  EXPECT_EQ(skin.SetStretchPicture(1), 1);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(skin.SetStretchPicture(), 1);

  EXPECT_EQ(skin.SetFrameStyle(0, 0), 0);
  EXPECT_EQ(repaints, 1) << "repaint given as 0";
  EXPECT_EQ(skin.SetFrameStyle(), 0);
  EXPECT_EQ(skin.SetLayerAlpha(200), 200);
  EXPECT_EQ(repaints, 2);

  EXPECT_EQ(skin.SetResizable(1), 0);
  EXPECT_EQ(skin.FixedSize, 0);
  EXPECT_EQ(skin.SetResizable(0), 1);
  EXPECT_EQ(skin.SetNoDrag(1), 0);
  EXPECT_EQ(skin.NoDrag, 1);
  EXPECT_EQ(skin.SetNoDrag(2), 1) << "only bit 0 stops dragging";
  EXPECT_EQ(skin.SetAnimateControls(0), 0);
  EXPECT_EQ(RecordOf(skin.WindowIndex).AnimateControls, 0);
  skin.SetCloseEffect(3);
  EXPECT_EQ(skin.CloseEffect, 3);

  skin.SetOnMessage([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
  EXPECT_EQ(SendMessageA(host, WM_USER + 1, 0, 0), 7);
  skin.SetOnMessage();
  EXPECT_EQ(SendMessageA(host, WM_USER + 1, 0, 0), 0) << "set without a routine, it is cleared";

  SkinWindow plain;
  TestHostWindow other;
  plain.Create(other, {.CaptionFlags = 0});
  EXPECT_EQ(plain.SetLayerAlpha(100), -1) << "a window that is not layered stays so";
}

TEST_F(WindowPropertiesTest, CaptionButtonsAreFoundByKindAndFollowTheWindowWidth) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 87, .LayerAlpha = 150});
  ASSERT_EQ(skin.CaptionButtons.size(), 3u);
  EXPECT_EQ(skin.CaptionButtonKind(skin.CaptionButtons[0]->GetId()), CaptionClose);
  EXPECT_EQ(skin.CaptionButtonKind(skin.CaptionButtons[2]->GetId()), CaptionSkin);
  RecordingControl button;
  button.Register(host, MakeRectF(40, 40, 50, 30), ControlKind::Button, 1, 1);
  EXPECT_EQ(skin.CaptionButtonKind(button.GetId()), 0);

  SetWindowPos(host, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const float m = 5;
  EXPECT_EQ(skin.CaptionButtons[0]->GetBounds().X, 400 - m - 42);
  EXPECT_EQ(skin.CaptionButtons[1]->GetBounds().X, 400 - m - 42 - 28);
  EXPECT_EQ(skin.CaptionButtons[2]->GetBounds().X, 400 - m - 42 - 56);

  EXPECT_EQ(skin.SetCaptionButton(CaptionSkin, 2, std::string("换肤")), 0);
  EXPECT_EQ(skin.CaptionButtons[2]->TipText(), "换肤");
  skin.SetCaptionButton(CaptionMinimise, 1, 1);
  EXPECT_EQ(skin.CaptionButtons[1]->Disabled(), 1);
  skin.SetCaptionButton(CaptionClose, 3, MakeRectF(10.7f, 20.2f, 30.9f, 15.5f));
  const RectF moved = skin.CaptionButtons[0]->GetBounds();
  EXPECT_EQ(moved.X, 10);
  EXPECT_EQ(moved.Y, 20);
  EXPECT_EQ(moved.Width, 30);
  EXPECT_EQ(moved.Height, 15);
  EXPECT_EQ(skin.SetCaptionButton(CaptionChat, 1, 1), 0) << "no button of that kind: nothing";
}

TEST_F(WindowPropertiesTest, FocusMovesOnlyToPressableEnabledControlsAndRepaintsBoth) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  RecordingControl a;
  RecordingControl b;
  RecordingControl label;
  a.Register(host, MakeRectF(10, 10, 30, 20), ControlKind::Button, 1, 1);
  b.Register(host, MakeRectF(50, 10, 30, 20), ControlKind::Button, 1, 1);
  label.Register(host, MakeRectF(90, 10, 30, 20), ControlKind::Label, 1, 0);
  int events = 0;
  skin.SetOnGotFocus([&](HWND, int, HostedControl*, int) { ++events; });
  skin.SetOnLostFocus([&](HWND, int, HostedControl*, int) { ++events; });

  skin.SetFocusControl(a.GetId());
  EXPECT_EQ(skin.FocusControl, 1);
  a.Log.clear();
  skin.SetFocusControl(b.GetId());
  EXPECT_EQ(skin.FocusControl, 2);
  ASSERT_FALSE(a.Log.empty());
  EXPECT_EQ(a.Log.back().LParam, 2);
  EXPECT_EQ(a.Log.back().Present, 0);
  EXPECT_EQ(b.Log.back().LParam, -1);
  skin.SetFocusControl(label.GetId());
  EXPECT_EQ(skin.FocusControl, 2) << "a label cannot take the focus";
  a.Disabled(1);
  skin.SetFocusControl(a.GetId());
  EXPECT_EQ(skin.FocusControl, 2) << "nor can a disabled control";
  EXPECT_EQ(events, 0) << "no focus events";

  // RedrawControls: one control, or every visible one, with the given present flag.
  a.Log.clear();
  b.Log.clear();
  skin.RedrawControls(b.GetId(), true);
  EXPECT_TRUE(a.Log.empty());
  ASSERT_EQ(b.Count(WM_PAINT), 1);
  EXPECT_EQ(b.Log.back().Present, 1);
  label.Visible(0);
  label.Log.clear();
  skin.RedrawControls();
  EXPECT_EQ(a.Count(WM_PAINT), 1);
  EXPECT_EQ(b.Log.back().Present, 0);
  EXPECT_EQ(label.Count(WM_PAINT), 0);
}

TEST_F(WindowPropertiesTest, ShowWithEffectFadesInSteps) {
  {
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .LayerAlpha = 150});
    HDC present = RecordOf(skin.WindowIndex).PresentSurface.Dc;
    GraphicsRecorder recorder;
    skin.ShowWithEffect(1);
    std::vector<int> scratch;
    for (const RecordedBlend& blend : recorder.Blends) {
      if (blend.Target != present) scratch.push_back(blend.Alpha);
    }
    std::vector<int> expected{1};
    for (int i = 1; i <= 25; ++i) expected.push_back(6 * (i - 1));
    expected.push_back(254);
    EXPECT_EQ(scratch, expected);
    EXPECT_EQ(skin.Busy, 0);
  }
  {
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0});
    skin.ShowWithEffect(1);
    EXPECT_FALSE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED) << "shown as a plain window again";
    EXPECT_FALSE(RecordOf(skin.WindowIndex).PresentSurface) << "the surface the fade needed is gone";
    EXPECT_TRUE(IsWindowVisible(host));
  }
}

TEST_F(WindowPropertiesTest, UnskinGivesTheWindowBack) {
  SkinWindow skin;
  TestHostWindow host;
  const auto ownProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC));
  skin.Create(host, {.CaptionFlags = 87});
  skin.Unskin();
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC)), ownProc);
  EXPECT_TRUE(WindowTable.empty());
  skin.Unskin();  // twice is harmless
}
