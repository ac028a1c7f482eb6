// SkinWindow lifecycle and the window/control data model.
#include <gtest/gtest.h>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/unregister_control.h"
#include "ui/window/skin_window.h"
#include "ui/model/window_model.h"

namespace {

class SkinWindowTest : public testing::Test {
 protected:
  // Each test needs the engine running before any window or control is skinned.
  void SetUp() override { EnsureEngineStarted(); }
};

// At gives a 20 by 20 rectangle at (x, y); where tests stack controls on one spot, only their ids
// and order matter.
RectF At(float x, float y) { return MakeRectF(x, y, 20, 20); }

}  // namespace

TEST_F(SkinWindowTest, AttachBuildsTheRecordSurfacesAndSubclass) {
  SkinWindow skin;
  TestHostWindow host;
  auto oldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC));
  // Create returns the tooltip window it made for the skin.
  HWND tooltip = skin.Create(host, {.ThemeColour = 0x00804020, .LayerAlpha = 200});
  // Window indices count from 1: the first skinned window gets 1 and WindowTable holds a single
  // record.
  ASSERT_EQ(skin.WindowIndex, 1);
  ASSERT_EQ(WindowTable.size(), 1u);
  WindowRecord& record = RecordOf(1);
  EXPECT_EQ(record.Hwnd, host.Handle());
  EXPECT_EQ(record.Owner, &skin);
  EXPECT_EQ(record.LayerAlpha, 200);
  // The "addr_wnd" property on the host points back to the SkinWindow object.
  EXPECT_EQ(GetPropA(host, "addr_wnd"), &skin);
  // Create subclasses the host, keeping the previous procedure in OldWndProc and installing
  // SkinWindowProc.
  EXPECT_EQ(skin.OldWndProc, oldProc);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC)), SkinWindowProc);
  // WindowSize holds the host's size, 289 by 206 here.
  EXPECT_EQ(skin.WindowSize.Width, 289);
  EXPECT_EQ(skin.WindowSize.Height, 206);
  EXPECT_NE(record.WindowDc, nullptr);
  EXPECT_TRUE(record.FrameSurface && record.BackgroundSurface && record.PresentSurface);
  // LayerAlpha 200 makes the window layered, and with FixedSize left out the thick frame is added.
  EXPECT_TRUE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongPtrA(host, GWL_STYLE) & WS_THICKFRAME) << "resizable unless FixedSize";
  EXPECT_TRUE(GetWindowLongPtrA(host, GWL_STYLE) & WS_SYSMENU);
  EXPECT_NE(tooltip, nullptr);
  EXPECT_EQ(skin.TooltipWindow, tooltip);
  EXPECT_EQ(skin.SystemMenu, GetSystemMenu(host, FALSE));
  // The frame surface has the largest size a window can get.
  BITMAP frame{};
  GetObjectA(record.FrameSurface.Bitmap, sizeof frame, &frame);
  // The frame surface is 32 bits per pixel at the maximum tracking size, so any size the window
  // can take fits it.
  EXPECT_EQ(frame.bmWidth, GetSystemMetrics(SM_CXMAXTRACK));
  EXPECT_EQ(frame.bmHeight, GetSystemMetrics(SM_CYMAXTRACK));
  EXPECT_EQ(frame.bmBitsPixel, 32);

  // Destroying the host goes through the subclass, which removes the record and clears OldWndProc
  // and TooltipWindow.
  host.Destroy();
  EXPECT_TRUE(WindowTable.empty());
  EXPECT_EQ(skin.OldWndProc, nullptr);
  EXPECT_EQ(skin.TooltipWindow, nullptr);
}

TEST_F(SkinWindowTest, CaptionFlagsDecideButtonsIconAndStyles) {
  struct Case {
    const char* name;
    DWORD style;
    std::optional<int> flags;
    int storedFlags;
    std::vector<int> buttonTypes;
    bool icon;
    bool sysMenu;
  };
  // Absent flags come from the styles: 1 | 2 | 4 always, plus 8 and 16 for the maximize and
  // minimize boxes, with buttons of the same types. Given flags are stored unchanged: 0x404 gives
  // only a close button and no icon, 87 gives types 4, 16 and 64 and an icon, and 0 gives nothing
  // and removes WS_SYSMENU.
  const Case cases[] = {
      {"absent, no boxes", WS_POPUP, std::nullopt, 1 | 2 | 4, {4}, true, true},
      {"absent, both boxes", WS_POPUP | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, std::nullopt, 1 | 2 | 4 | 8 | 16, {4, 8, 16}, true, true},
      {"close only, as given", WS_POPUP | WS_MINIMIZEBOX, 0x404, 0x404, {4}, false, true},
      {"main window's set", WS_POPUP | WS_MINIMIZEBOX, 87, 87, {4, 16, 64}, true, true},
      {"none", WS_POPUP | WS_MINIMIZEBOX, 0, 0, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkinWindow skin;
    TestHostWindow host(289, 206, c.style);
    skin.Create(host, {.CaptionFlags = c.flags, .FixedSize = 1});
    EXPECT_EQ(skin.CaptionFlags, c.storedFlags);
    std::vector<int> types;
    for (const auto& button : skin.CaptionButtons) types.push_back(button->GetButtonType());
    EXPECT_EQ(types, c.buttonTypes);
    EXPECT_EQ(skin.IconControl.IsRegistered(), c.icon);
    EXPECT_EQ((GetWindowLongPtrA(host, GWL_STYLE) & WS_SYSMENU) != 0, c.sysMenu);
    // FixedSize 1 leaves out WS_THICKFRAME, and with LayerAlpha not given the window is neither
    // layered nor given a present surface.
    EXPECT_FALSE(GetWindowLongPtrA(host, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED) << "LayerAlpha -1";
    EXPECT_FALSE(RecordOf(skin.WindowIndex).PresentSurface);
    // Buttons stand right-aligned in one row, the close button rightmost.
    int right = 289 - 5 - 3;
    for (const auto& button : skin.CaptionButtons) {
      const RectF b = button->GetBounds();
      EXPECT_EQ(b.X + b.Width, right);
      EXPECT_EQ(b.Y, 6);
      EXPECT_EQ(b.Width, button->GetButtonType() == 4 ? 39 : 28);
      EXPECT_EQ(b.Height, 19);
      right = static_cast<int>(b.X);
    }
    if (c.icon) {
      // The icon area starts at x 11 and is 16 pixels wide.
      EXPECT_EQ(skin.IconControl.GetBounds().X, 11);
      EXPECT_EQ(skin.IconControl.GetBounds().Width, 16);
    }
  }
}

TEST_F(SkinWindowTest, ZoomedWindowUsesNoMargin) {
  SkinWindow skin;
  TestHostWindow host(289, 206, WS_POPUP | WS_MAXIMIZEBOX);
  ShowWindow(host, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(host));
  RECT rect;
  GetWindowRect(host, &rect);
  skin.Create(host, {.CaptionFlags = 0x404});
  ASSERT_EQ(skin.CaptionButtons.size(), 1u);
  const RectF close = skin.CaptionButtons[0]->GetBounds();
  // Maximized, the 5-pixel margin goes: close ends 3 pixels from the right edge and stands at y 1
  // instead of 6.
  EXPECT_EQ(close.X, (rect.right - rect.left) - 3 - 39);
  EXPECT_EQ(close.Y, 1);
}

TEST_F(SkinWindowTest, ReattachingReusesCaptionButtonObjects) {
  SkinWindow skin;
  SkinCaptionButton* first = nullptr;
  {
    TestHostWindow host(289, 206, WS_POPUP | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
    // The host is destroyed at the end of this block, which removes the first window's record.
    skin.Create(host);
    ASSERT_EQ(skin.CaptionButtons.size(), 3u);
    first = skin.CaptionButtons[0].get();
  }
  TestHostWindow host(289, 206, WS_POPUP);
  // Attaching again reuses the first button object, releases the two surplus ones and registers it
  // under the new window index 1.
  skin.Create(host);
  ASSERT_EQ(skin.CaptionButtons.size(), 1u) << "surplus buttons are released";
  EXPECT_EQ(skin.CaptionButtons[0].get(), first);
  EXPECT_EQ(skin.CaptionButtons[0]->GetWindowIndex(), 1);
  EXPECT_TRUE(skin.CaptionButtons[0]->IsRegistered());
}

TEST_F(SkinWindowTest, DetachingTheFirstWindowRenumbersTheSecond) {
  // Objects first, windows last: a window is destroyed before what it refers to.
  SkinWindow first;
  SkinWindow second;
  RecordingControl a;
  RecordingControl b;
  TestHostWindow firstHost;
  TestHostWindow secondHost;
  first.Create(firstHost, {.CaptionFlags = 0x404});
  second.Create(secondHost, {.CaptionFlags = 0x404});
  a.Register(secondHost, At(40, 40), ControlKind::Button);
  b.Register(secondHost, At(80, 40), ControlKind::Label);
  ASSERT_EQ(second.WindowIndex, 2);
  ASSERT_EQ(a.GetWindowIndex(), 2);

  // Removing record 1 shifts record 2 down, and every index held by the second skin, its controls
  // and its caption button follows.
  firstHost.Destroy();
  ASSERT_EQ(WindowTable.size(), 1u);
  EXPECT_EQ(second.WindowIndex, 1);
  EXPECT_EQ(a.GetWindowIndex(), 1);
  EXPECT_EQ(b.GetWindowIndex(), 1);
  EXPECT_EQ(second.CaptionButtons[0]->GetWindowIndex(), 1);
  EXPECT_EQ(WindowIndexOf(secondHost), 1);
  EXPECT_EQ(SkinOf(1), &second);
  // b is at table index 3, after the close caption button (1) and a (2).
  EXPECT_EQ(FindControl(1, b.GetId()), 3);
}

TEST_F(SkinWindowTest, DetachUnregistersControlsLastFirstAndClearsState) {
  SkinWindow skin;
  std::vector<int> order;
  RecordingControl controls[3];
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  for (int i = 0; i < 3; ++i) {
    // DestroyOrder collects the order in which the controls are unregistered.
    controls[i].DestroyOrder = &order;
    controls[i].Register(host, At(20.0f + 30 * i, 40), ControlKind::Button);
  }
  skin.FocusControl = 2;
  skin.HoverControl = 3;
  skin.PressedControl = 1;
  skin.Pressing = 1;
  // Capture is taken so the test can check that detaching releases it.
  SetCapture(host);
  ASSERT_EQ(GetCapture(), host.Handle());
  const HWND window = host.Handle();
  host.Destroy();
  // With CaptionFlags 0 these controls hold indices 1 to 3, and they are unregistered last first.
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(skin.FocusControl, 0);
  EXPECT_EQ(skin.HoverControl, 0);
  EXPECT_EQ(skin.PressedControl, 0);
  EXPECT_EQ(skin.Pressing, 0);
  EXPECT_NE(GetCapture(), window);
  for (const auto& control : controls) EXPECT_FALSE(control.IsRegistered());
  EXPECT_TRUE(WindowTable.empty());
}

TEST_F(SkinWindowTest, ControlIdsAreSmallestFreeAndReused) {
  SkinWindow skin;
  RecordingControl a, b, c, d;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  a.Register(host, At(0, 0), ControlKind::Button);
  b.Register(host, At(0, 0), ControlKind::Button);
  c.Register(host, At(0, 0), ControlKind::Button);
  EXPECT_EQ(a.GetId(), 1);
  EXPECT_EQ(c.GetId(), 3);
  EXPECT_EQ(a.Destroy(), 1);
  // After a, with id 1, goes, the smallest free id is 1 again.
  EXPECT_EQ(NextControlId(host), 1);
  d.Register(host, At(0, 0), ControlKind::Label);
  EXPECT_EQ(d.GetId(), 1);
  // d gets id 1 but is stored at index 3, since b and c moved down to 1 and 2; ids and table
  // positions are kept apart.
  EXPECT_EQ(FindControl(1, 1), 3) << "the new control is appended at the end";
  b.Register(host, At(0, 0), ControlKind::Button);  // registered already: nothing changes
  EXPECT_EQ(RecordOf(1).ControlTable.size(), 3u);
  // An unknown id or window index returns 0 and leaves the table as it was.
  EXPECT_EQ(UnregisterControl(1, 99), 0);
  EXPECT_EQ(UnregisterControl(7, 1), 0);
  EXPECT_EQ(RecordOf(1).ControlTable.size(), 3u);

  RecordingControl orphan;
  orphan.Register(GetDesktopWindow(), At(0, 0), ControlKind::Button);
  // The desktop has no skin record, so Register does nothing.
  EXPECT_FALSE(orphan.IsRegistered()) << "a window that is not skinned takes no controls";
}

TEST_F(SkinWindowTest, StateIndicesFollowRemovedControls) {
  struct Row {
    int index, removed, expected;
  };
  // Each row gives the focus index, the 1-based control removed, and the focus expected after:
  // focus on the removed control becomes 0, focus above it drops by one, and focus below it stays.
  for (const Row& row : {Row{0, 1, 0}, Row{4, 2, 3}, Row{2, 2, 0}, Row{1, 2, 1}, Row{3, 1, 2}}) {
    SkinWindow skin;
    RecordingControl controls[4];
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0});
    for (auto& control : controls) control.Register(host, At(0, 0), ControlKind::Button);
    skin.FocusControl = row.index;
    ASSERT_EQ(controls[row.removed - 1].Destroy(), 1);
    EXPECT_EQ(skin.FocusControl, row.expected) << row.index << " remove " << row.removed;
  }

  SkinWindow skin;
  RecordingControl controls[4];
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  for (auto& control : controls) control.Register(host, At(0, 0), ControlKind::Button);
  // The same rule holds for hover and press: hover on the removed control 2 becomes 0, the press
  // on control 1 stays 1.
  skin.FocusControl = 4;
  skin.HoverControl = 2;
  skin.PressedControl = 1;
  ASSERT_EQ(controls[1].Destroy(), 1);
  EXPECT_EQ(skin.FocusControl, 3);
  EXPECT_EQ(ControlOf(1, skin.FocusControl), &controls[3]);
  EXPECT_EQ(skin.HoverControl, 0);
  EXPECT_EQ(skin.PressedControl, 1);
  // Removing the control that now has focus, at index 3, clears focus.
  ASSERT_EQ(controls[3].Destroy(), 1);
  EXPECT_EQ(skin.FocusControl, 0);
}

TEST_F(SkinWindowTest, InputTargetsOfARemovedControlDoNotPassToTheControlThatReusesItsId) {
  SkinWindow skin;
  RecordingControl first, second, third, reused;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  for (RecordingControl* control : {&first, &second, &third}) control->Register(host, At(0, 0), ControlKind::Button);
  skin.FocusControl = 2;
  skin.HoverControl = 2;
  skin.PressedControl = 2;
  skin.Pressing = 1;
  // Removing the pressed control also ends the press.
  ASSERT_EQ(second.Destroy(), 1);
  EXPECT_EQ(skin.Pressing, 0) << "the press ends with its control";

  reused.Register(host, At(0, 0), ControlKind::Button);
  ASSERT_EQ(reused.GetId(), 2) << "the smallest free id is handed out again";
  // The targets were cleared when second went, so the control that reuses id 2 inherits no focus,
  // hover or press.
  EXPECT_EQ(skin.FocusControl, 0);
  EXPECT_EQ(skin.HoverControl, 0);
  EXPECT_EQ(skin.PressedControl, 0);
  EXPECT_FALSE(reused.IsFocused());
}

TEST_F(SkinWindowTest, SendToControlRespectsVisibilityLiveAndForce) {
  SkinWindow skin;
  RecordingControl control;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  control.Register(host, At(10, 10), ControlKind::Button);
  std::vector<std::pair<UINT, int>> hookCalls;
  // The hook records each click with the control index it is given.
  control.SetEventHandler(MsgClick, [&](int, int controlIndex, WPARAM, LPARAM, int) {
    hookCalls.emplace_back(MsgClick, controlIndex);
  });

  // The last argument forces delivery; a visible, live control gets the message even without it.
  SendToControl(1, 1, host, MsgClick, 0, 0, 1, 0);
  EXPECT_EQ(control.Count(MsgClick), 1);
  EXPECT_EQ(hookCalls.size(), 1u) << "the hook runs after the handler";

  ControlRecordOf(1, 1).Visible = 0;
  SendToControl(1, 1, host, MsgClick, 0, 0, 1, 0);
  EXPECT_EQ(control.Count(MsgClick), 1) << "hidden controls get nothing";
  SendToControl(1, 1, host, MsgClick, 0, 0, 1, 1);
  EXPECT_EQ(control.Count(MsgClick), 2) << "unless forced";

  ControlRecordOf(1, 1).Visible = 1;
  // A frozen control gets nothing even while visible, when delivery is not forced.
  control.Freeze();
  SendToControl(1, 1, host, MsgClick, 0, 0, 1, 0);
  EXPECT_EQ(control.Count(MsgClick), 2);
  control.Thaw();
  // A control index past the table, or a window index with no record, makes SendToControl return
  // 0, and ControlOf and SkinOf give null for such indices.
  EXPECT_EQ(SendToControl(1, 2, host, MsgClick, 0, 0, 1, 1), 0) << "invalid index";
  EXPECT_EQ(SendToControl(2, 1, host, MsgClick, 0, 0, 1, 1), 0);
  EXPECT_EQ(ControlOf(1, 2), nullptr);
  EXPECT_EQ(SkinOf(0), nullptr);
}
