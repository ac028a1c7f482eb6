// The control base: registration and ids, geometry, visibility, z-order, hooks, tips, and
// what is left of a control destroyed while the window still had it in use.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/control_paint.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// Full alpha. Tests compare frame pixels with it to tell whether the control's paint is there.
constexpr ARGB kGreen = 0xFF20C040;

// A control whose deliveries go to a log that outlives it, painted through the paint
// protocol with a fade on its timer.
class WatchedControl : public SkinControl {
 public:
  // The log is held by reference, so it must outlive the control. Tests keep it outside so
  // deliveries can still be counted after the control is gone.
  explicit WatchedControl(std::vector<UINT>& log) : Log(log) {}
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                        int present) override {
    Log.push_back(message);
    const RectF bounds = ControlRecordOf(windowIndex, controlIndex).Bounds;
    // Each tick advances the fade through StepControlFade, passing the timer id and the current
    // FadeLevel.
    if (message == WM_TIMER) StepControlFade(windowIndex, controlIndex, wParam, bounds, FadeLevel);
    if (message == WM_PAINT) {
      // A presented paint sets FadeLevel to 153 between Begin and End, with End given 153. The
      // first Redraw therefore leaves a fade running, which the later tests rely on.
      BeginControlPaint(windowIndex, controlIndex, bounds, FadeLevel, present);
      if (present == 1) FadeLevel = 153;
      EndControlPaint(windowIndex, controlIndex, bounds, 153, present);
    }
    return 0;
  }
  std::vector<UINT>& Log;
  int FadeLevel = 0;
};

// Keeps only the message ids of a RecordingControl's log, so a whole log compares with a vector of
// UINTs.
std::vector<UINT> Messages(const RecordingControl& control) {
  std::vector<UINT> messages;
  for (const ControlMessage& m : control.Log) messages.push_back(m.Message);
  return messages;
}

int ToolCount(HWND tooltip) { return static_cast<int>(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0)); }

// The text and rectangle of the tool of control `id`; an empty text when there is none.
std::string ToolText(HWND tooltip, HWND window, int id, RECT* rect = nullptr) {
  char text[256] = {};
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = window;
  tool.uId = static_cast<UINT_PTR>(id);
  // The rectangle is copied only when TTM_GETTOOLINFOA finds the tool; otherwise *rect is left as
  // it was.
  if (rect && SendMessageA(tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) *rect = tool.rect;
  tool.lpszText = text;
  SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  return text;
}

void Mouse(HWND window, UINT message, int x, int y) {
  SendMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// The fixture window has no caption buttons, so a test's first control gets id 1 and is the one at
// index 1 that the tests address.
class ControlBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
  }
  WindowRecord& Record() { return RecordOf(skin.WindowIndex); }
  std::uint32_t Frame(int x, int y) { return SurfacePixel(Record().FrameSurface, x, y); }
  std::uint32_t Background(int x, int y) { return SurfacePixel(Record().BackgroundSurface, x, y); }

  // Declared before skin, so the host is destroyed after the skin that uses it.
  TestHostWindow host;
  SkinWindow skin;
};

}  // namespace

TEST_F(ControlBaseTest, IdsAreReusedAndDestroyEmptiesTheBounds) {
  RecordingControl a, b, c;
  a.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
  b.Register(host, MakeRectF(40, 10, 20, 20), ControlKind::Button);
  EXPECT_EQ(a.GetId(), 1);
  EXPECT_EQ(b.GetId(), 2);
  // Destroy returns 1 and delivers WM_DESTROY to the control exactly once.
  EXPECT_EQ(a.Destroy(), 1);
  EXPECT_EQ(Messages(a), std::vector<UINT>{WM_DESTROY});
  EXPECT_FALSE(a.IsRegistered());
  EXPECT_EQ(a.GetBounds().Width, 0);
  EXPECT_EQ(a.GetBounds().X, 0);
  // Id 1 is free again after a was destroyed, so c takes it rather than 3.
  c.Register(host, MakeRectF(70, 10, 20, 20), ControlKind::Label);
  EXPECT_EQ(c.GetId(), 1);
  // Destroying an already unregistered control still returns 1 but delivers nothing more.
  EXPECT_EQ(a.Destroy(), 1) << "an unregistered control";
  EXPECT_EQ(Messages(a), std::vector<UINT>{WM_DESTROY});

  // A control that never made it onto a window keeps its rectangle and ignores the rest.
  RecordingControl orphan;
  // The desktop window was never skinned, so Register leaves the control unregistered.
  orphan.Register(GetDesktopWindow(), MakeRectF(5, 6, 7, 8), ControlKind::Button);
  ASSERT_FALSE(orphan.IsRegistered());
  EXPECT_EQ(orphan.Destroy(), 1);
  EXPECT_EQ(orphan.GetBounds().X, 5);
  EXPECT_EQ(orphan.GetBounds().Height, 8);
  // Unregistered, Visible(1) returns 0, and Move, SetZOrder and Redraw neither change the bounds
  // nor deliver anything.
  EXPECT_EQ(orphan.Visible(1), 0);
  orphan.Move(50, 50);
  orphan.SetZOrder(2);
  orphan.Redraw();
  EXPECT_EQ(orphan.GetBounds().X, 5);
  EXPECT_TRUE(orphan.Log.empty());
}

TEST_F(ControlBaseTest, CoordinatesAreStoredAsGivenAndReadTruncatedTowardZero) {
  const struct {
    const char* name;
    int (SkinControl::*operation)(std::optional<float>);
    float value;
    int result;
    float stored;
  } cases[] = {
      {"left 10.9", &SkinControl::Left, 10.9f, 10, 10.9f},
      {"left -0.5", &SkinControl::Left, -0.5f, 0, -0.5f},
      {"top -3.7", &SkinControl::Top, -3.7f, -3, -3.7f},
      {"width -5", &SkinControl::Width, -5.0f, 0, 0.0f},
      {"height 7.99", &SkinControl::Height, 7.99f, 7, 7.99f},
      {"height -1e-8 (noise)", &SkinControl::Height, -1e-8f, 0, -1e-8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControl control;
    control.Register(host, MakeRectF(20, 20, 30, 30), ControlKind::Button);
    // The setter's result and a later plain read with nullopt must give the same value.
    EXPECT_EQ((control.*c.operation)(c.value), c.result);
    EXPECT_EQ((control.*c.operation)(std::nullopt), c.result);
    const RectF own = control.GetBounds();
    const RectF& record = ControlRecordOf(skin.WindowIndex, 1).Bounds;
    // Compared byte for byte rather than with ==, so even copies that differ only in the sign of
    // zero would fail.
    EXPECT_EQ(std::memcmp(&own, &record, sizeof own), 0) << "the control's copy follows its record";
    const float stored = c.operation == &SkinControl::Left     ? own.X
                         : c.operation == &SkinControl::Top    ? own.Y
                         : c.operation == &SkinControl::Width  ? own.Width
                                                               : own.Height;
    EXPECT_EQ(stored, c.stored);
    // Destroyed so the next case's control takes id and index 1 again.
    control.Destroy();
  }
}

TEST_F(ControlBaseTest, MoveRefreshesBothAreasOrNothingWithoutRedraw) {
  RecordingControl control(kGreen);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  control.Redraw();
  ASSERT_EQ(Frame(50, 50), kGreen);
  control.Log.clear();

  // The last argument 0 asks for no redraw: the bounds change, but neither the old area nor the
  // new one is repainted.
  control.Move(100, 100, std::nullopt, std::nullopt, 0);
  EXPECT_TRUE(control.Log.empty());
  EXPECT_EQ(Frame(50, 50), kGreen) << "the old area was not redrawn";
  EXPECT_EQ(Frame(110, 110), Background(110, 110)) << "nor the new one";
  EXPECT_EQ(control.GetBounds().X, 100);

  // A move with the default redraw paints once, with present 1. The old area at 110,110 goes back
  // to the background, and the new one is green.
  control.Move(40, 40);
  EXPECT_EQ(Messages(control), std::vector<UINT>{WM_PAINT});
  EXPECT_EQ(control.Log[0].Present, 1);
  EXPECT_EQ(Frame(110, 110), Background(110, 110));
  EXPECT_EQ(Frame(50, 50), kGreen);

  control.Log.clear();
  // Busy is set only around this one move and cleared straight after, so later drawing is not held
  // back.
  skin.Busy = 1;
  control.Move(100, 100);
  skin.Busy = 0;
  EXPECT_TRUE(control.Log.empty()) << "a busy window refreshes nothing";
  EXPECT_EQ(control.GetBounds().X, 100);
}

TEST_F(ControlBaseTest, VisibleSendsItsMessagesAndRedrawsTheArea) {
  RecordingControl control(kGreen);
  control.Register(host, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  control.Redraw();
  const struct {
    const char* name;
    std::optional<int> value;
    int result;
    std::vector<UINT> messages;
    bool drawn;
  } steps[] = {
      {"hide", 0, 0, {MsgHidden}, false},
      {"hide again", 0, 0, {}, false},
      {"show", 1, 1, {MsgShown, WM_PAINT}, true},
      {"show again", 1, 1, {MsgShown, WM_PAINT}, true},
      {"read", std::nullopt, 1, {}, true},
  };
  // Hiding a hidden control delivers nothing, but showing a shown one delivers MsgShown and
  // WM_PAINT again. A read with nullopt delivers nothing.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    control.Log.clear();
    EXPECT_EQ(control.Visible(step.value), step.result);
    EXPECT_EQ(Messages(control), step.messages);
    for (const ControlMessage& m : control.Log) EXPECT_EQ(m.Present, 1);
    EXPECT_EQ(Frame(50, 50) == kGreen, step.drawn);
  }
}

TEST_F(ControlBaseTest, SetZOrderKeepsCaptionButtonsBelowAndStateWithItsControl) {
  TestHostWindow window;
  SkinWindow captioned;
  captioned.Create(window, {.CaptionFlags = CaptionFlagsAsGiven | CaptionClose | CaptionMinimise, .FixedSize = 1});
  const int w = captioned.WindowIndex;
  RecordingControl a, b;
  a.Register(window, MakeRectF(40, 40, 30, 30), ControlKind::Button);
  b.Register(window, MakeRectF(60, 60, 30, 30), ControlKind::Button);
  auto order = [&] {
    std::vector<int> ids;
    for (const auto& record : RecordOf(w).ControlTable) ids.push_back(record->ControlId);
    return ids;
  };
  // The two caption buttons hold the first slots. FocusControl and the timer functions count
  // indexes from 1, so a is 3 and b is 4.
  const int c1 = RecordOf(w).ControlTable[0]->ControlId;
  const int c2 = RecordOf(w).ControlTable[1]->ControlId;
  ASSERT_EQ(order(), (std::vector<int>{c1, c2, a.GetId(), b.GetId()}));
  captioned.FocusControl = 3;  // a
  // Gives b a running control timer; 0 would mean none was started.
  ASSERT_NE(StartControlTimer(w, 4), 0u);  // b fades

  // Moving b to slot 2 swaps it with a. Focus must move from index 3 to 4 with a, and b's timer
  // from 4 to 3, so the old timer id for index 4 is no longer live and KillTimer fails.
  b.SetZOrder(2);
  EXPECT_EQ(order(), (std::vector<int>{c1, c2, b.GetId(), a.GetId()}));
  EXPECT_EQ(captioned.FocusControl, 4) << "focus stays with a";
  EXPECT_TRUE(a.IsFocused());
  EXPECT_FALSE(b.IsFocused());
  EXPECT_EQ(ControlOfTimer(RecordOf(w), ControlTimerId(w, 3)), 3) << "b's timer follows it";
  EXPECT_FALSE(KillTimer(window, ControlTimerId(w, 4)));
  EXPECT_EQ(b.Count(WM_PAINT), 1);

  // With no argument, b goes back to the end of the table, and focus and timer move back with
  // their controls.
  b.SetZOrder();
  EXPECT_EQ(order(), (std::vector<int>{c1, c2, a.GetId(), b.GetId()}));
  EXPECT_EQ(captioned.FocusControl, 3);
  EXPECT_EQ(ControlOfTimer(RecordOf(w), ControlTimerId(w, 4)), 4);
}

TEST_F(ControlBaseTest, SetEventHandlerKeepsOneHookPerMessage) {
  RecordingControl control;
  control.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
  std::vector<std::string> calls;
  // A second handler for the same message replaces the first, so two entries remain and a click
  // runs only "second".
  control.SetEventHandler(MsgClick, [&](int, int, WPARAM, LPARAM, int) { calls.push_back("first"); });
  control.SetEventHandler(MsgShown, [&](int, int, WPARAM, LPARAM, int) { calls.push_back("shown"); });
  control.SetEventHandler(MsgClick, [&](int, int, WPARAM, LPARAM, int) { calls.push_back("second"); });
  EXPECT_EQ(control.EventTable.size(), 2u);
  // MsgClick is delivered straight to index 1, and Visible(1) then fires the MsgShown hook.
  SendToControl(skin.WindowIndex, 1, host, MsgClick, 0, 0, 1, 0);
  control.Visible(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "shown"}));
}

TEST_F(ControlBaseTest, TipRegistersTheToolOnceAndUpdatesItsText) {
  HWND tooltip = skin.TooltipWindow;
  ASSERT_NE(tooltip, nullptr);
  RecordingControl control;
  // X 10.7 becomes 10 in the tool rectangle, and the bottom is 20 + 40 = 60.
  control.Register(host, MakeRectF(10.7f, 20, 30, 40), ControlKind::Button);
  control.ShowTip("");
  EXPECT_EQ(ToolCount(tooltip), 0) << "an empty tip only pops";
  control.ShowTip("one");
  control.ShowTip("two");
  EXPECT_EQ(ToolCount(tooltip), 1);
  RECT rect{};
  EXPECT_EQ(ToolText(tooltip, host, control.GetId(), &rect), "two");
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 60);
  // The tool moves with its control, drawn or not.
  control.Move(50, 70, std::nullopt, std::nullopt, 0);
  ToolText(tooltip, host, control.GetId(), &rect);
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.bottom, 110);
  // Width 12 from X 50 gives a right edge of 62.
  control.Width(12);
  ToolText(tooltip, host, control.GetId(), &rect);
  EXPECT_EQ(rect.right, 62);

  // TipText with text only stores it and returns it. The tool keeps showing "two" until
  // TipText(nullopt, 1) pushes the stored text.
  EXPECT_EQ(control.TipText("three"), "three");
  EXPECT_EQ(ToolText(tooltip, host, control.GetId()), "two") << "stored only";
  control.TipText(std::nullopt, 1);
  EXPECT_EQ(ToolText(tooltip, host, control.GetId()), "three");
  EXPECT_EQ(ToolCount(tooltip), 1);

  // A control registered again adds its tool again.
  control.Destroy();
  EXPECT_EQ(ToolCount(tooltip), 0);
  // Registering again starts with no stored tip, so TipText() reads empty.
  control.Register(host, MakeRectF(10, 20, 30, 40), ControlKind::Button);
  EXPECT_EQ(control.TipText(), "");
  control.ShowTip("four");
  EXPECT_EQ(ToolCount(tooltip), 1);
  EXPECT_EQ(ToolText(tooltip, host, control.GetId()), "four");
}

TEST_F(ControlBaseTest, NothingIsLeftOfAControlDestroyedWhileInUse) {
  // Both ways of ending a control in use must clear hover, press, focus, Pressing, capture, its
  // timer, its tool and its table entry.
  for (const bool deleteObject : {false, true}) {
    SCOPED_TRACE(deleteObject ? "object deleted" : "Destroy");
    std::vector<UINT> log;
    auto control = std::make_unique<WatchedControl>(log);
    control->Register(host, MakeRectF(40, 40, 60, 40), ControlKind::Button, 1, 1);
    control->TipText("tip");
    const int w = skin.WindowIndex;
    // The timer id is taken while index 1 exists, to prove afterwards that it is no longer live.
    const UINT_PTR timer = ControlTimerId(w, 1);
    control->Redraw();  // its fade starts
    Mouse(host, WM_MOUSEMOVE, 50, 50);
    Mouse(host, WM_LBUTTONDOWN, 50, 50);
    ASSERT_EQ(skin.HoverControl, 1);
    ASSERT_EQ(skin.PressedControl, 1);
    ASSERT_EQ(skin.FocusControl, 1);
    ASSERT_EQ(skin.Pressing, 1);
    ASSERT_EQ(Record().ControlTimers.size(), 1u);
    ASSERT_EQ(ToolCount(skin.TooltipWindow), 1);

    if (deleteObject) {
      control.reset();
    } else {
      EXPECT_EQ(control->Destroy(), 1);
      EXPECT_EQ(log.back(), static_cast<UINT>(WM_DESTROY));
    }
    EXPECT_EQ(skin.HoverControl, 0);
    EXPECT_EQ(skin.PressedControl, 0);
    EXPECT_EQ(skin.FocusControl, 0);
    EXPECT_EQ(skin.Pressing, 0);
    EXPECT_NE(GetCapture(), host.Handle());
    EXPECT_TRUE(Record().ControlTimers.empty());
    // KillTimer failing shows the system timer itself was killed, not only the record of it.
    EXPECT_FALSE(KillTimer(host, timer));
    EXPECT_EQ(ToolCount(skin.TooltipWindow), 0);
    EXPECT_TRUE(Record().ControlTable.empty());

    // Messages that would have reached index 1 are sent after it is gone. Because the log is owned
    // outside the control, it can still be read after the delete.
    const std::size_t delivered = log.size();
    SendMessageA(host, WM_TIMER, timer, 0);
    Mouse(host, WM_MOUSEMOVE, 60, 60);
    Mouse(host, WM_LBUTTONUP, 60, 60);
    SendMessageA(host, WM_KEYDOWN, VK_RETURN, 0);
    PumpMessages();
    EXPECT_EQ(log.size(), delivered) << "nothing reaches it afterwards";
  }
}

TEST_F(ControlBaseTest, ControlsLeaveNoGdiOrUserObjectsBehind) {
  const auto userObjects = [] { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); };
  std::vector<UINT> log;
  int round = 0;
  auto cycle = [&] {
    auto control = std::make_unique<WatchedControl>(log);
    control->Register(host, MakeRectF(40, 40, 60, 40), ControlKind::Button, 1, 1);
    control->TipText("tip", 1);
    control->Redraw();
    SendMessageA(host, WM_TIMER, ControlTimerId(skin.WindowIndex, 1), 0);
    // Odd rounds go through Destroy before the reset, and even rounds only through deletion, so
    // both paths are measured.
    if (++round % 2) control->Destroy();
    control.reset();
    log.clear();
  };
  for (int i = 0; i < 3; ++i) cycle();  // let the system's caches settle
  const int gdi = GdiObjectCount();
  const int user = userObjects();
  ASSERT_GT(gdi, 0);
  for (int i = 0; i < 500; ++i) cycle();
  PumpMessages();
  // One object per control would add 500; the system may still fill a cache or two of its
  // own on the way.
  EXPECT_LE(GdiObjectCount(), gdi + 8);
  EXPECT_LE(userObjects(), user + 8);
  // After 503 cycles no timer record and no tooltip tool may remain.
  EXPECT_TRUE(Record().ControlTimers.empty());
  EXPECT_EQ(ToolCount(skin.TooltipWindow), 0);
}
