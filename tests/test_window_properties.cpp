// Window property operations and event setters of a skinned window.
#include <gtest/gtest.h>

#include <functional>
#include <set>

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

// Lives inside a routine's closure and tells whether that closure still exists, so that a
// routine can check it is not freed while it runs. Each copy is a probe of its own.
class ClosureProbe {
 public:
  // Every constructor, the copy constructor included, adds this object to the static set, and the
  // destructor removes it. Alive therefore tells whether this very object still exists.
  ClosureProbe() { Live().insert(this); }
  ClosureProbe(const ClosureProbe&) { Live().insert(this); }
  ClosureProbe& operator=(const ClosureProbe&) = delete;
  ~ClosureProbe() { Live().erase(this); }
  bool Alive() const { return Live().count(this) != 0; }

 private:
  static std::set<const ClosureProbe*>& Live() {
    static std::set<const ClosureProbe*> live;
    return live;
  }
};

// A window with one pressable control, and what the routine under test saw.
struct ReplacingRoutineWindow {
  TestHostWindow Host;
  SkinWindow Skin;
  RecordingControl Control;
  int Calls = 0;
  bool AliveThroughout = true;
  ReplacingRoutineWindow() {
    Skin.Create(Host, {.CaptionFlags = 0, .FixedSize = 1, .NoDrag = 1});
    // A button at (20, 20), 60 x 30, which the press at (30, 30) falls inside.
    Control.Register(Host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
  }
  // Called by the routine after it replaced itself.
  void Saw(const ClosureProbe& probe) {
    ++Calls;
    // Once any call finds its probe gone, this stays false. That means the closure was destroyed
    // before the routine finished.
    AliveThroughout = AliveThroughout && probe.Alive();
  }
};

}  // namespace

TEST_F(WindowPropertiesTest, RoutinesThatReplaceThemselvesRunToTheirEnd) {
  using W = ReplacingRoutineWindow;
  struct Row {
    const char* What;
    std::function<void(W&)> Install;  // sets a routine that replaces itself, then calls Saw
    std::function<void(W&)> Trigger;
  };
  // Presses at (30, 30) inside the control. This triggers both OnLButtonDown and the control's
  // WM_LBUTTONDOWN hook.
  auto press = [](W& w) { SendMessageA(w.Host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30)); };
  auto activate = [](WPARAM state) {
    return [state](W& w) {
      // Focus is put on control 1, so activation and deactivation have a control to report as
      // gaining or losing it.
      w.Skin.FocusControl = 1;
      SendMessageA(w.Host, WM_ACTIVATE, state, 0);
    };
  };
  auto repaint = [](W& w) { w.Skin.Repaint(); };
  const Row rows[] = {
      {"OnLButtonDown",
       [](W& w) {
         // Each routine carries a probe by value in its closure, clears its own slot, then
         // reports. If clearing the slot destroyed the running closure, the probe would be gone
         // when Saw checks it.
         w.Skin.OnLButtonDown = [&w, probe = ClosureProbe{}](HWND, int, HostedControl*, int) {
           w.Skin.OnLButtonDown = nullptr;
           w.Saw(probe);
         };
       },
       press},
      {"OnGotFocus on activation",
       [](W& w) {
         w.Skin.OnGotFocus = [&w, probe = ClosureProbe{}](HWND, int, HostedControl*, int) {
           w.Skin.OnGotFocus = nullptr;
           w.Saw(probe);
         };
       },
       activate(WA_ACTIVE)},
      {"OnLostFocus on deactivation",
       [](W& w) {
         w.Skin.OnLostFocus = [&w, probe = ClosureProbe{}](HWND, int, HostedControl*, int) {
           w.Skin.OnLostFocus = nullptr;
           w.Saw(probe);
         };
       },
       activate(WA_INACTIVE)},
      {"OnMessage",
       [](W& w) {
         // SetOnMessage with no argument clears the routine. Other messages return -1, so only
         // WM_APP sets it off.
         w.Skin.SetOnMessage([&w, probe = ClosureProbe{}](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
           if (message != WM_APP) return -1;
           w.Skin.SetOnMessage();
           w.Saw(probe);
           return 0;
         });
       },
       [](W& w) { SendMessageA(w.Host, WM_APP, 0, 0); }},
      {"OnResized",
       [](W& w) {
         w.Skin.OnResized = [&w, probe = ClosureProbe{}](HWND, int, int) {
           w.Skin.OnResized = nullptr;
           w.Saw(probe);
         };
       },
       [](W& w) { SendMessageA(w.Host, WM_SIZE, 0, MAKELPARAM(300, 220)); }},
      {"OnBackgroundPainted",
       [](W& w) {
         w.Skin.OnBackgroundPainted = [&w, probe = ClosureProbe{}](HWND, GpGraphics*, HDC, int, int) {
           w.Skin.OnBackgroundPainted = nullptr;
           w.Saw(probe);
         };
       },
       repaint},
      {"OnFramePainted",
       [](W& w) {
         w.Skin.OnFramePainted = [&w, probe = ClosureProbe{}](HWND, GpGraphics*, HDC, int, int) {
           w.Skin.OnFramePainted = nullptr;
           w.Saw(probe);
         };
       },
       repaint},
      {"a control's hook replacing itself",
       [](W& w) {
         w.Control.SetEventHandler(WM_LBUTTONDOWN, [&w, probe = ClosureProbe{}](int, int, WPARAM, LPARAM, int) {
           w.Control.SetEventHandler(WM_LBUTTONDOWN, nullptr);
           w.Saw(probe);
         });
       },
       press},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    W w;
    row.Install(w);
    row.Trigger(w);
    // Exactly one call: the routine ran once and cleared itself, so later triggers reach nothing.
    EXPECT_EQ(w.Calls, 1);
    EXPECT_TRUE(w.AliveThroughout) << "the routine was freed while it ran";
    // Releases any mouse capture the press left behind before the next row's window is made.
    ReleaseCapture();
  }
}

TEST_F(WindowPropertiesTest, SettersStoreAndRepaintOnlyWhenTheyShould) {
  SkinWindow skin;
  TestHostWindow host;
  // A layered window with caption buttons, where OnFramePainted counts each repaint.
  skin.Create(host, {.ThemeColour = 0x00806040, .CaptionFlags = 87, .LayerAlpha = 150, .FixedSize = 1});
  int repaints = 0;
  skin.SetOnFramePainted([&](HWND, GpGraphics*, HDC, int, int) { ++repaints; });

  // SetStretchPicture returns the value it holds after the call; with no argument it only reads.
  EXPECT_EQ(skin.SetStretchPicture(0), 0);
  EXPECT_EQ(repaints, 0) << "the same value does not repaint";
  EXPECT_EQ(skin.SetStretchPicture(1), 1);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(skin.SetStretchPicture(), 1);

  // A second argument of 0 stores the style without repainting.
  EXPECT_EQ(skin.SetFrameStyle(0, 0), 0);
  EXPECT_EQ(repaints, 1) << "repaint given as 0";
  EXPECT_EQ(skin.SetFrameStyle(), 0);
  EXPECT_EQ(skin.SetLayerAlpha(200), 200);
  EXPECT_EQ(repaints, 2);

  // SetResizable and SetNoDrag return the value they replace. Resizable was 0 while FixedSize was
  // 1, and setting it to 1 clears FixedSize.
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

  // A result other than -1 from the routine becomes the message's result.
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
  // CaptionFlags 87 makes three buttons: index 0 is the close button and index 2 the skin button.
  ASSERT_EQ(skin.CaptionButtons.size(), 3u);
  EXPECT_EQ(skin.CaptionButtonKind(skin.CaptionButtons[0]->GetId()), CaptionClose);
  EXPECT_EQ(skin.CaptionButtonKind(skin.CaptionButtons[2]->GetId()), CaptionSkin);
  RecordingControl button;
  button.Register(host, MakeRectF(40, 40, 50, 30), ControlKind::Button, 1, 1);
  // A control that is not a caption button has kind 0.
  EXPECT_EQ(skin.CaptionButtonKind(button.GetId()), 0);

  SetWindowPos(host, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const float m = 5;
  // Buttons are placed from the right edge with a margin of 5. The close button, 42 wide, sits at
  // 353, and each next one is 28 further left, at 325 and 297.
  EXPECT_EQ(skin.CaptionButtons[0]->GetBounds().X, 400 - m - 42);
  EXPECT_EQ(skin.CaptionButtons[1]->GetBounds().X, 400 - m - 42 - 28);
  EXPECT_EQ(skin.CaptionButtons[2]->GetBounds().X, 400 - m - 42 - 56);

  // The second argument picks the property: 2 is the tip text, 1 is disabled, and 3 is the bounds,
  // which are cut to whole pixels (10.7 becomes 10).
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

  // FocusControl holds indices in registration order: a is 1 and b is 2.
  skin.SetFocusControl(a.GetId());
  EXPECT_EQ(skin.FocusControl, 1);
  a.Log.clear();
  skin.SetFocusControl(b.GetId());
  EXPECT_EQ(skin.FocusControl, 2);
  ASSERT_FALSE(a.Log.empty());
  // Moving the focus repaints both controls. a gets the new focus index 2 in lParam with present
  // flag 0, and b gets -1.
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
  // With an id, only that control repaints, here with present flag 1. With no arguments, every
  // visible control repaints with flag 0, so the hidden label does not.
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
    // The present surface's DC tells blends into it apart from blends into the scratch surface.
    HDC present = RecordOf(skin.WindowIndex).PresentSurface.Dc;
    GraphicsRecorder recorder;
    skin.ShowWithEffect(1);
    std::vector<int> scratch;
    for (const RecordedBlend& blend : recorder.Blends) {
      if (blend.Target != present) scratch.push_back(blend.Alpha);
    }
    // Then the last step is the frame itself, copied rather than blended.
    std::vector<int> expected{1};
    // The scratch blends are one at alpha 1, then 25 steps rising by 6, from 0 to 144.
    for (int i = 1; i <= 25; ++i) expected.push_back(6 * (i - 1));
    EXPECT_EQ(scratch, expected);
    EXPECT_EQ(skin.Busy, 0);
  }
  {
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0});
    skin.ShowWithEffect(1);
    // On an unlayered window the fade makes it layered only while it runs. Afterwards it removes
    // the style and frees the present surface.
    EXPECT_FALSE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED) << "shown as a plain window again";
    EXPECT_FALSE(RecordOf(skin.WindowIndex).PresentSurface) << "the surface the fade needed is gone";
    EXPECT_TRUE(IsWindowVisible(host));
  }
}

TEST_F(WindowPropertiesTest, UnskinGivesTheWindowBack) {
  SkinWindow skin;
  TestHostWindow host;
  // The procedure the host had before skinning, which Unskin must put back.
  const auto ownProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC));
  skin.Create(host, {.CaptionFlags = 87});
  skin.Unskin();
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC)), ownProc);
  // Unskinning also removes the window's record from WindowTable.
  EXPECT_TRUE(WindowTable.empty());
  skin.Unskin();  // twice is harmless
}
