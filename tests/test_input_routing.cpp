// Input routing of a skinned window: hit testing, hover, press and click, focus and Tab,
// Enter/Space, accelerators, the wheel, resize grips and dragging, and routines that pull
// the window or the control away in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

class InputRoutingTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

// A recording control that also records the tips it is told to show.
class RoutedControl : public RecordingControl {
 public:
  // Records the tip text instead of showing it, so the hover test can check what was asked for and
  // how often.
  void ShowTip(const std::string& text) override { Tips.push_back(text); }
  // The lParams of the WM_PAINTs it received.
  std::vector<LPARAM> Paints() const {
    // Collects the LParam of each WM_PAINT in arrival order. The tests read these values as paint
    // states, for example {1} after the mouse leaves.
    std::vector<LPARAM> states;
    for (const ControlMessage& m : Log) {
      if (m.Message == WM_PAINT) states.push_back(m.LParam);
    }
    return states;
  }
  std::vector<std::string> Tips;
};

// One control event as an application routine saw it.
struct Event {
  std::string Name;
  int ControlId;
  int Kind;
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.Name << "(" << e.ControlId << ", kind " << e.Kind << ")"; }

// Installs the control-event routines of `skin`, each appending to `events`. `events` must
// outlive the window: destroying a window whose focus control is set deactivates it first,
// and that still raises OnLostFocus.
void RecordEvents(SkinWindow& skin, std::vector<Event>& events) {
  // `record` turns a name into a routine that appends one Event. Each name is a string literal, so
  // keeping only its pointer is enough.
  auto record = [&events](const char* name) {
    return [&events, name](HWND, int id, HostedControl*, int kind) { events.push_back({name, id, kind}); };
  };
  skin.OnMouseEnter = record("enter");
  skin.OnMouseLeave = record("leave");
  skin.OnClick = record("click");
  skin.OnGotFocus = record("got");
  skin.OnLostFocus = record("lost");
  skin.OnLButtonUp = record("up");
}

void Mouse(HWND window, UINT message, int x, int y) {
  // MK_LBUTTON is set only for a press, and the point is packed into lParam as client coordinates.
  // The message is sent, so its handling is complete when the call returns.
  SendMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// Holds the given keys down in the thread's keyboard state while in scope.
class HeldKeys {
 public:
  HeldKeys(std::initializer_list<int> keys) {
    // The whole keyboard state is saved so the destructor can restore it, which keeps a held Shift
    // or Ctrl from leaking into the next step.
    GetKeyboardState(saved_);
    BYTE state[256];
    std::memcpy(state, saved_, sizeof state);
    // 0x80 is the high bit that marks a key as down in the keyboard state.
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// Answers the messages that would start the system's modal move or size loop, recording
// them instead.
struct ModalLoopStopper {
  explicit ModalLoopStopper(SkinWindow& skin) {
    skin.OnMessage = [this](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      // Every other message returns -1 and is left to the window. Answering these two with 0 keeps
      // a press on a grip or the caption from entering a modal loop that would block the test.
      if (message != WM_NCLBUTTONDOWN && message != WM_SYSCOMMAND) return -1;
      Seen.push_back({message, wParam});
      return 0;
    };
  }
  struct Call {
    UINT Message;
    WPARAM WParam;
  };
  std::vector<Call> Seen;
};

int IndexOf(const SkinWindow& skin, const SkinControl& control) {
  // Converts a control into its index in the window's control table, which is what FocusControl,
  // HoverControl and PressedControl hold.
  return FindControl(skin.WindowIndex, control.GetId());
}

}  // namespace

TEST_F(InputRoutingTest, HitTestingTakesTheTopmostVisibleControlAndLeftTopEdges) {
  SkinWindow skin;
  RoutedControl a, b, hidden;
  TestHostWindow host;
  // CaptionFlags 0 adds no caption controls, so a is index 1 and b is index 2. FixedSize 1 keeps
  // edge grips out of the hit test.
  skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
  a.Register(host, MakeRectF(10, 10, 50, 50), ControlKind::Label);
  b.Register(host, MakeRectF(40, 40, 50, 50), ControlKind::Label);
  // `hidden` is registered invisible, so it never takes a hit even though it covers (20, 20).
  hidden.Register(host, MakeRectF(0, 0, 30, 30), ControlKind::Label, 0);
  struct Row {
    int x, y;
    int hit;
    const char* what;
  };
  // Rectangles are half-open: a covers 10 to 59 on both axes and b covers 40 to 89. So (60, 30)
  // and (90, 50) miss, and (89, 89) is b's last pixel.
  const Row rows[] = {
      {45, 45, 2, "the later control wins where they overlap"},
      {20, 20, 1, "a hidden later control does not hide the earlier"},
      {10, 10, 1, "left and top edges belong to the control"},
      {89, 89, 2, "last pixel"},
      {60, 30, 0, "right edge does not"},
      {30, 60, 0, "bottom edge does not"},
      {90, 50, 0, "right edge of the later control"},
      {-5, -5, 0, "negative coordinates"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The counts are taken before each move, so the checks see only what this move delivered.
    const int movesA = a.Count(WM_MOUSEMOVE), movesB = b.Count(WM_MOUSEMOVE);
    Mouse(host, WM_MOUSEMOVE, row.x, row.y);
    EXPECT_EQ(skin.HoverControl, row.hit);
    EXPECT_EQ(a.Count(WM_MOUSEMOVE) - movesA, row.hit == 1 ? 1 : 0);
    EXPECT_EQ(b.Count(WM_MOUSEMOVE) - movesB, row.hit == 2 ? 1 : 0);
    if (row.hit) {
      // The hit control receives the point in the window's own client coordinates.
      EXPECT_EQ((row.hit == 1 ? a : b).Log.back().LParam, MAKELPARAM(row.x, row.y));
    }
  }
  EXPECT_TRUE(hidden.Log.empty());
}

TEST_F(InputRoutingTest, ClickNeedsPressAndReleaseOverTheSameControl) {
  struct Row {
    const char* what;
    std::vector<POINT> moves;  // while the button is held
    POINT release;
    bool clicks;
  };
  const Row rows[] = {
      {"press and release", {}, {30, 30}, true},
      {"move off and release elsewhere", {{160, 160}}, {160, 160}, false},
      {"move off and back before the release", {{160, 160}, {40, 40}}, {40, 40}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    RoutedControl button, other;
    std::vector<Event> events;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    button.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
    other.Register(host, MakeRectF(150, 150, 40, 40), ControlKind::Button, 1, 1);
    SetFocus(host);
    RecordEvents(skin, events);
    std::size_t logAtClick = 0;
    // Replaces the "click" routine installed by RecordEvents with one that also checks which
    // control is passed. It also notes how long the button's log was when OnClick ran.
    skin.OnClick = [&](HWND, int id, HostedControl* control, int kind) {
      events.push_back({"click", id, kind});
      EXPECT_EQ(control, &button);
      logAtClick = button.Log.size();
    };

    Mouse(host, WM_LBUTTONDOWN, 30, 30);
    EXPECT_EQ(skin.Pressing, 1);
    EXPECT_EQ(skin.PressedControl, 1);
    // A mouse press gives the button the focus without the focus frame, which only a Tab move
    // turns on.
    EXPECT_EQ(skin.FocusControl, 1);
    EXPECT_EQ(skin.ShowFocusFrame, 0);
    // The window holds the capture while the button is pressed, which is why later moves reach the
    // button wherever the pointer is.
    EXPECT_EQ(GetCapture(), host.Handle());
    EXPECT_EQ(button.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(events, (std::vector<Event>{{"got", button.GetId(), ControlKind::Button}}));

    for (POINT p : row.moves) Mouse(host, WM_MOUSEMOVE, p.x, p.y);
    EXPECT_EQ(button.Count(WM_MOUSEMOVE), static_cast<int>(row.moves.size())) << "moves go to the pressed control";
    EXPECT_TRUE(other.Log.empty()) << "and only to it";
    // Hover stays on the pressed control even while the pointer is over `other` or empty space.
    EXPECT_EQ(skin.HoverControl, 1);

    events.clear();
    Mouse(host, WM_LBUTTONUP, row.release.x, row.release.y);
    EXPECT_EQ(skin.Pressing, 0);
    EXPECT_EQ(skin.PressedControl, 0);
    EXPECT_EQ(GetCapture(), nullptr) << "capture released";
    EXPECT_EQ(button.Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(button.Count(MsgClick), row.clicks ? 1 : 0);
    EXPECT_TRUE(other.Log.empty());
    const Event click{"click", button.GetId(), ControlKind::Button};
    // The "up" event names the control under the release point, and (160, 160) lies in `other`.
    // Yet `other` itself receives no message at all.
    const int up = row.release.x < 100 ? button.GetId() : other.GetId();
    if (row.clicks) {
      EXPECT_EQ(events, (std::vector<Event>{click, {"up", up, ControlKind::Button}}));
      ASSERT_GE(logAtClick, 1u);
      // MsgClick must be the last message in the button's log at the moment OnClick runs.
      EXPECT_EQ(button.Log[logAtClick - 1].Message, MsgClick) << "MsgClick comes before OnClick";
    } else {
      EXPECT_EQ(events, (std::vector<Event>{{"up", up, ControlKind::Button}}));
    }
  }
}

TEST_F(InputRoutingTest, ClickOnTheIconShowsTheSystemMenuThenRaisesOnClick) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.FixedSize = 1});
  const int icon = FindControl(skin.WindowIndex, skin.IconControl.GetId());
  ASSERT_GT(icon, 0);
  // Making the icon pressable lets a press on it set Pressing, so the release can end in OnClick.
  ControlRecordOf(skin.WindowIndex, icon).Pressable = 1;  // the icon takes presses
  std::vector<std::string> seen;
  skin.OnMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    // The caption request is answered with 0 so that no modal move loop starts.
    if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
      seen.push_back("caption");
      return 0;
    }
    if (message == WM_ENTERMENULOOP) {
      seen.push_back("menu");
      // The key is posted rather than sent, so it arrives through the system menu's own loop.
      // Without it the menu would wait for input and the test would never return.
      PostMessageA(host, WM_KEYDOWN, VK_ESCAPE, 0);  // closes the menu
    }
    return -1;
  };
  skin.OnClick = [&](HWND, int id, HostedControl*, int kind) {
    seen.push_back("click " + std::to_string(id) + " kind " + std::to_string(kind));
  };
  Mouse(host, WM_LBUTTONDOWN, 15, 15);
  EXPECT_EQ(skin.Pressing, 1);
  Mouse(host, WM_LBUTTONUP, 15, 15);
  const std::string click = "click " + std::to_string(skin.IconControl.GetId()) + " kind 4";
  // Expected order: a caption request on the press, the system menu, a second caption request,
  // then OnClick with the icon's id.
  EXPECT_EQ(seen, (std::vector<std::string>{"caption", "menu", "caption", click}));
}

TEST_F(InputRoutingTest, HoverEntersShowsTheTipAndLeaves) {
  SkinWindow skin;
  RoutedControl control;
  std::vector<Event> events;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
  control.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1, 32649);  // IDC_HAND
  control.TipText("轻轻一点");
  RecordEvents(skin, events);
  const Event enter{"enter", control.GetId(), ControlKind::Button};
  const Event leave{"leave", control.GetId(), ControlKind::Button};

  Mouse(host, WM_MOUSEMOVE, 30, 30);
  EXPECT_EQ(skin.HoverControl, 1);
  EXPECT_EQ(events, std::vector<Event>{enter});
  // Entering asks the control to show its tip exactly once.
  EXPECT_EQ(control.Tips, std::vector<std::string>{"轻轻一点"});
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649))) << "the control's cursor";

  Mouse(host, WM_MOUSEMOVE, 35, 32);
  EXPECT_EQ(events.size(), 1u) << "moving within the control enters nothing";
  EXPECT_EQ(control.Tips.size(), 1u);
  // While the pointer stays inside the control, no repaint is requested.
  EXPECT_TRUE(control.Paints().empty());

  Mouse(host, WM_MOUSEMOVE, 150, 150);
  EXPECT_EQ(skin.HoverControl, 0);
  EXPECT_EQ(events, (std::vector<Event>{enter, leave}));
  // Leaving repaints the control once, with LParam 1.
  EXPECT_EQ(control.Paints(), std::vector<LPARAM>{1}) << "repainted with the state 'mouse left'";
  // Only the two moves that landed inside reached the control; the move to (150, 150) is handled
  // as a leave.
  EXPECT_EQ(control.Count(WM_MOUSEMOVE), 2);
}

TEST_F(InputRoutingTest, TabMovesFocusForwardOnReleaseSkippingWhatCannotTakeIt) {
  SkinWindow skin;
  RoutedControl first, label, disabled, hidden, last;
  std::vector<Event> events;
  TestHostWindow host;
  skin.Create(host, {.FixedSize = 1});  // close and minimise buttons and the icon come first
  // The default caption flags add three controls ahead of the registered ones, so `first` is index
  // 4.
  ASSERT_EQ(RecordOf(skin.WindowIndex).ControlTable.size(), 3u);
  ControlRecordOf(skin.WindowIndex, FindControl(skin.WindowIndex, skin.IconControl.GetId())).Pressable = 1;
  first.Register(host, MakeRectF(20, 40, 60, 30), ControlKind::Button, 1, 1);
  label.Register(host, MakeRectF(20, 80, 60, 30), ControlKind::Label, 1, 0);
  disabled.Register(host, MakeRectF(20, 120, 60, 30), ControlKind::Button, 1, 1);
  disabled.HostedControl::Disabled = 1;
  hidden.Register(host, MakeRectF(100, 40, 60, 30), ControlKind::Button, 0, 1);
  last.Register(host, MakeRectF(100, 80, 60, 30), ControlKind::Button, 1, 1);
  SetFocus(host);
  RecordEvents(skin, events);
  const int firstIndex = IndexOf(skin, first), lastIndex = IndexOf(skin, last);

  SendMessageA(host, WM_KEYDOWN, VK_TAB, 0);
  // The key press alone changes nothing; each step below sends only the release.
  EXPECT_EQ(skin.FocusControl, 0) << "the focus moves on release";

  struct Step {
    std::initializer_list<int> held;
    int focus;
    const char* what;
  };
  // From no focus, the steps go forward to `first`, then past the label, the disabled and the
  // hidden controls to `last`, then wrap to `first`. Shift still moves forward, and Ctrl leaves
  // the focus where it is.
  const Step steps[] = {
      {{}, firstIndex, "first qualifying control"},
      {{}, lastIndex, "label, disabled and hidden controls are skipped"},
      {{}, firstIndex, "wraps past the caption buttons and the icon"},
      {{VK_SHIFT}, lastIndex, "Shift does not reverse"},
      {{VK_CONTROL}, lastIndex, "Ctrl+Tab does not move the focus"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    HeldKeys keys(step.held);
    SendMessageA(host, WM_KEYUP, VK_TAB, 0);
    EXPECT_EQ(skin.FocusControl, step.focus);
  }
  // Focus moves made by Tab turn the focus frame on, unlike the mouse press in the click test.
  EXPECT_EQ(skin.ShowFocusFrame, 1);
  EXPECT_EQ(GetFocus(), host.Handle());
  const Event gotFirst{"got", first.GetId(), ControlKind::Button};
  const Event lostFirst{"lost", first.GetId(), ControlKind::Button};
  const Event gotLast{"got", last.GetId(), ControlKind::Button};
  const Event lostLast{"lost", last.GetId(), ControlKind::Button};
  // Each move raises OnLostFocus for the old control before OnGotFocus for the new one. The Ctrl
  // step raises nothing.
  EXPECT_EQ(events, (std::vector<Event>{gotFirst, lostFirst, gotLast, lostLast, gotFirst, lostFirst, gotLast}));
  // `first` gains the focus twice and loses it twice. Each gain is painted with -1 and each loss
  // with 2.
  EXPECT_EQ(first.Paints(), (std::vector<LPARAM>{-1, 2, -1, 2})) << "focus drawn, then lost";
  EXPECT_TRUE(label.Log.empty() && disabled.Log.empty() && hidden.Log.empty());
}

TEST_F(InputRoutingTest, TabWithNothingToFocusLeavesTheFocusAlone) {
  struct Row {
    const char* what;
    int captionFlags;
    bool label;
  };
  for (const Row& row : {Row{"no controls at all", 0, false}, Row{"caption buttons, icon and a focused label", -1, true}}) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    RoutedControl label;
    std::vector<Event> events;
    TestHostWindow host;
    SkinOptions options{.FixedSize = 1};
    // A negative captionFlags in the row keeps the default flags, which bring the caption buttons
    // and the icon.
    if (row.captionFlags >= 0) options.CaptionFlags = row.captionFlags;
    skin.Create(host, options);
    if (row.label) {
      label.Register(host, MakeRectF(20, 40, 60, 30), ControlKind::Label, 1, 0);
      // The label is put into focus directly, since Tab would never choose it. With nothing else
      // to take the focus, Tab must leave it there.
      skin.FocusControl = IndexOf(skin, label);
    }
    const int focus = skin.FocusControl;
    RecordEvents(skin, events);
    SendMessageA(host, WM_KEYUP, VK_TAB, 0);
    EXPECT_EQ(skin.FocusControl, focus);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(label.Log.empty());
  }
}

TEST_F(InputRoutingTest, EnterAndSpaceClickAnEnabledFocusControl) {
  struct Row {
    const char* what;
    WPARAM key;
    int disabled;
    LRESULT onKeyDown;
    bool clicks;
    bool keyDown;
  };
  // An onKeyDown of -1 leaves the key to the window and 0 claims it; `clicks` and `keyDown` give
  // the expected outcome of each row.
  const Row rows[] = {
      {"Enter", VK_RETURN, 0, -1, true, true},
      {"Space", VK_SPACE, 0, -1, true, true},
      {"Enter on a disabled control", VK_RETURN, 1, -1, false, true},
      {"another key", 'A', 0, -1, false, true},
      {"OnKeyDown takes the key", VK_RETURN, 0, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    RoutedControl button;
    std::vector<Event> events;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    button.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
    button.HostedControl::Disabled = row.disabled;
    // Index 1 is the button, since CaptionFlags 0 adds no caption controls.
    skin.FocusControl = 1;
    RecordEvents(skin, events);
    std::size_t logAtClick = 0;
    skin.OnClick = [&](HWND, int id, HostedControl*, int kind) {
      events.push_back({"click", id, kind});
      logAtClick = button.Log.size();
    };
    std::vector<WPARAM> offered;
    skin.OnKeyDown = [&](HWND, int id, WPARAM key, LPARAM) {
      EXPECT_EQ(id, button.GetId());
      offered.push_back(key);
      return row.onKeyDown;
    };
    // OnKeyDown is offered the key first in every row, even for a disabled control or a key that
    // does not click.
    SendMessageA(host, WM_KEYDOWN, row.key, 0x1C0001);
    EXPECT_EQ(offered, std::vector<WPARAM>{row.key});
    std::vector<UINT> received;
    for (const ControlMessage& m : button.Log) received.push_back(m.Message);
    std::vector<UINT> expected;
    // A click sends MsgClick and a repaint ahead of the key itself. The key is then forwarded to
    // the control unless OnKeyDown returned 0.
    if (row.clicks) expected = {MsgClick, WM_PAINT};
    if (row.keyDown) expected.push_back(WM_KEYDOWN);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(events.size(), row.clicks ? 1u : 0u);
    if (row.clicks) {
      // A log length of 1 when OnClick ran means OnClick came after MsgClick and before the
      // repaint, and that repaint carries LParam -1.
      EXPECT_EQ(logAtClick, 1u) << "OnClick between MsgClick and the repaint";
      EXPECT_EQ(button.Log[1].LParam, -1);
    }
    if (row.keyDown) {
      EXPECT_EQ(button.Log.back().WParam, row.key);
      EXPECT_EQ(button.Log.back().LParam, 0x1C0001);
    }
  }
}

TEST_F(InputRoutingTest, AcceleratorsIgnoreCaseAndPassOverControlsThatCannotTakeThem) {
  SkinWindow skin;
  RoutedControl removed, disabled, live, reuser;
  std::vector<Event> events;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
  removed.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
  disabled.Register(host, MakeRectF(20, 60, 60, 30), ControlKind::Button, 1, 1);
  live.Register(host, MakeRectF(20, 100, 60, 30), ControlKind::Button, 1, 1);
  disabled.HostedControl::Disabled = 1;
  // SKM_SETACCELERATOR returns 1 on success. All three controls get the same letter, in mixed
  // case.
  EXPECT_EQ(SendMessageA(host, SKM_SETACCELERATOR, removed.GetId(), 'A'), 1);
  EXPECT_EQ(SendMessageA(host, SKM_SETACCELERATOR, disabled.GetId(), 'a'), 1);
  EXPECT_EQ(SendMessageA(host, SKM_SETACCELERATOR, live.GetId(), 'A'), 1);
  // Destroying `removed` must also drop its accelerator, leaving entries only for `disabled` and
  // `live`.
  ASSERT_EQ(removed.Destroy(), 1);
  // The removed control's key went with it: the control that gets its id has no key.
  reuser.Register(host, MakeRectF(20, 140, 60, 30), ControlKind::Button, 1, 1);
  ASSERT_EQ(reuser.GetId(), 1);
  EXPECT_EQ(skin.Accelerators.size(), 2u);
  RecordEvents(skin, events);
  const Event click{"click", live.GetId(), ControlKind::Button};

  // Both cases of the letter must click `live`. The disabled control with the same letter is
  // passed over, and the reuser has no key.
  for (WPARAM key : {WPARAM{'a'}, WPARAM{'A'}}) {
    SCOPED_TRACE(static_cast<char>(key));
    events.clear();
    live.Log.clear();
    SendMessageA(host, WM_SYSKEYDOWN, key, 0x20000000);
    EXPECT_EQ(events, std::vector<Event>{click});
    ASSERT_EQ(live.Log.size(), 2u);
    EXPECT_EQ(live.Log[0].Message, MsgClick);
    EXPECT_EQ(live.Log[1].Message, WM_PAINT);
    EXPECT_EQ(live.Log[1].LParam, -1);
  }
  EXPECT_EQ(disabled.Count(MsgClick), 0);
  EXPECT_EQ(reuser.Count(MsgClick), 0);

  // Setting and removing: one record per control.
  EXPECT_EQ(skin.SetAccelerator(live.GetId(), 'B'), 1);
  EXPECT_EQ(skin.Accelerators.size(), 2u) << "a second key replaces the first";
  events.clear();
  SendMessageA(host, WM_SYSKEYDOWN, 'A', 0x20000000);
  // After the change to 'B', 'A' no longer clicks anything.
  EXPECT_TRUE(events.empty());
  SendMessageA(host, WM_SYSKEYDOWN, 'B', 0x20000000);
  EXPECT_EQ(events, std::vector<Event>{click});
  // Key 0 removes the accelerator. The first removal returns 1; a repeat returns 0, as does an
  // unknown id.
  EXPECT_EQ(SendMessageA(host, SKM_SETACCELERATOR, live.GetId(), 0), 1);
  EXPECT_EQ(skin.SetAccelerator(live.GetId(), 0), 0) << "nothing left to remove";
  EXPECT_EQ(skin.SetAccelerator(99, 0), 0);
  // Only the disabled control's entry remains.
  EXPECT_EQ(skin.Accelerators.size(), 1u);
  events.clear();
  SendMessageA(host, WM_SYSKEYDOWN, 'B', 0x20000000);
  EXPECT_TRUE(events.empty());
}

TEST_F(InputRoutingTest, WheelGoesToTheControlUnderThePointer) {
  // The second origin puts the window at a negative screen x, so the conversion of the wheel point
  // into window coordinates must cope with negative values.
  for (POINT origin : {POINT{50, 50}, POINT{-100, 40}}) {
    SCOPED_TRACE(origin.x);
    SkinWindow skin;
    RoutedControl pointed, focused;
    TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX, origin.x, origin.y);
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    ASSERT_EQ(RecordOf(skin.WindowIndex).WindowRect.left, origin.x);
    pointed.Register(host, MakeRectF(20, 20, 50, 50), ControlKind::Button, 1, 1);
    focused.Register(host, MakeRectF(100, 100, 30, 30), ControlKind::Button, 1, 1);
    // The second control holds the focus, so routing by pointer can be told apart from routing by
    // focus.
    skin.FocusControl = 2;
    const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
    // Wheel points arrive in screen coordinates. origin + 30 lands at (30, 30) in the window,
    // inside `pointed`.
    const LPARAM over = MAKELPARAM(origin.x + 30, origin.y + 30);
    SendMessageA(host, WM_MOUSEWHEEL, wParam, over);
    ASSERT_EQ(pointed.Log.size(), 1u);
    EXPECT_EQ(pointed.Log[0].Message, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(pointed.Log[0].WParam, wParam);
    EXPECT_EQ(pointed.Log[0].LParam, over) << "screen coordinates, unchanged";
    EXPECT_EQ(pointed.Log[0].Present, 0);
    // (200, 30) in the window hits no control, so nothing more is delivered.
    SendMessageA(host, WM_MOUSEWHEEL, wParam, MAKELPARAM(origin.x + 200, origin.y + 30));
    EXPECT_EQ(pointed.Log.size(), 1u);
    EXPECT_TRUE(focused.Log.empty()) << "not the focus control";
  }
}

TEST_F(InputRoutingTest, EdgeGripsSizeOnlyResizableRestoredWindows) {
  struct Row {
    const char* what;
    int fixedSize;
    bool zoomed;
    int x, y;
    UINT message;  // what the press asks the window for
    WPARAM wParam;
    int cursor;  // set by a move over the point, 0 when the grip does not apply
  };
  // The window is 289 by 206. The first four rows hit grips of a resizable, restored window. The
  // last two rows expect a fixed-size or maximised window to treat the same left-edge point as
  // empty area, so the press starts a drag instead.
  const Row rows[] = {
      {"left edge", 0, false, 5, 103, WM_SYSCOMMAND, SC_SIZE + 1, 32644},
      {"top edge", 0, false, 100, 3, WM_SYSCOMMAND, SC_SIZE + 3, 32645},
      {"bottom-right corner", 0, false, 285, 200, WM_SYSCOMMAND, SC_SIZE + 8, 32642},
      {"top-right corner", 0, false, 285, 3, WM_SYSCOMMAND, SC_SIZE + 5, 32643},
      {"fixed size", 1, false, 5, 103, WM_NCLBUTTONDOWN, HTCAPTION, 0},
      {"maximised", 0, true, 5, 103, WM_NCLBUTTONDOWN, HTCAPTION, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    RoutedControl hovered, under;
    TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = row.fixedSize});
    // The window is maximised after Create.
    if (row.zoomed) ShowWindow(host, SW_MAXIMIZE);
    ASSERT_EQ(IsZoomed(host) != FALSE, row.zoomed);
    hovered.Register(host, MakeRectF(20, 60, 40, 40), ControlKind::Button, 1, 1);
    under.Register(host, MakeRectF(0, 0, 10, 10), ControlKind::Button, 1, 1);  // lies in the top-left grip
    ModalLoopStopper stopper(skin);

    // The first control is hovered before the pointer moves onto the grip, so the test can see
    // what the grip does to the hover.
    Mouse(host, WM_MOUSEMOVE, 30, 70);
    ASSERT_EQ(skin.HoverControl, 1);
    // Clearing the cursor first means any cursor seen afterwards was set by the move.
    SetCursor(nullptr);
    Mouse(host, WM_MOUSEMOVE, row.x, row.y);
    if (row.cursor) {
      EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(row.cursor)));
      // Over a grip, the hovered control is repainted with state 0, but HoverControl still names
      // it.
      EXPECT_EQ(hovered.Paints(), std::vector<LPARAM>{0}) << "the grip takes the mouse from the control";
      EXPECT_EQ(skin.HoverControl, 1) << "hover itself is kept";
    } else {
      // Without grips, (5, 103) is empty area, so the hover moves off the control.
      EXPECT_EQ(skin.HoverControl, 0);
    }
    EXPECT_TRUE(stopper.Seen.empty()) << "a move sizes nothing";

    // The press sends exactly one request, which the stopper records instead of starting a size or
    // move loop.
    Mouse(host, WM_LBUTTONDOWN, row.x, row.y);
    ASSERT_EQ(stopper.Seen.size(), 1u);
    EXPECT_EQ(stopper.Seen[0].Message, row.message);
    EXPECT_EQ(stopper.Seen[0].WParam, row.wParam);

    if (!row.fixedSize && !row.zoomed) {
      stopper.Seen.clear();
      // On a resizable, restored window, (5, 5) lies in the top-left grip, which wins over
      // `under`: `under` gets no message and no press starts.
      Mouse(host, WM_LBUTTONDOWN, 5, 5);
      ASSERT_EQ(stopper.Seen.size(), 1u);
      EXPECT_EQ(stopper.Seen[0].WParam, SC_SIZE + 4u);
      EXPECT_TRUE(under.Log.empty()) << "a control under a grip gets nothing";
      EXPECT_EQ(skin.Pressing, 0);
    }
  }
}

TEST_F(InputRoutingTest, PressOnEmptyAreaOrNonPressableControlDragsUnlessNoDrag) {
  enum Target { Empty, Label, Disabled, Enabled };
  struct Row {
    const char* what;
    int noDrag;
    Target target;
    bool drags;
  };
  const Row rows[] = {
      {"empty area", 0, Empty, true},
      {"label", 0, Label, true},
      {"disabled button", 0, Disabled, true},
      {"enabled button", 0, Enabled, false},
      {"empty area, NoDrag", 1, Empty, false},
      {"label, NoDrag", 1, Label, false},
      {"empty area, NoDrag bit 1 only", 2, Empty, true},
  };
  // Indexed by Target: empty area, inside the label, inside the disabled button and inside the
  // enabled button.
  const POINT points[] = {{200, 150}, {30, 65}, {130, 70}, {30, 120}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Another window holds the keyboard focus, so the test can see whether the press takes it.
    TestHostWindow other(100, 100, WS_POPUP, 400, 300);
    SkinWindow skin;
    RoutedControl label, disabled, enabled;
    TestHostWindow host;
    // NoDrag 1 stops the drag, but the row with NoDrag 2 still drags, so only the value's lowest
    // bit counts here.
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1, .NoDrag = row.noDrag});
    label.Register(host, MakeRectF(20, 60, 80, 20), ControlKind::Label, 1, 0);
    disabled.Register(host, MakeRectF(120, 60, 60, 30), ControlKind::Button, 1, 1);
    disabled.HostedControl::Disabled = 1;
    enabled.Register(host, MakeRectF(20, 110, 60, 30), ControlKind::Button, 1, 1);
    ModalLoopStopper stopper(skin);
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other.Handle());

    const POINT at = points[row.target];
    Mouse(host, WM_LBUTTONDOWN, at.x, at.y);
    EXPECT_EQ(stopper.Seen.size(), row.drags ? 1u : 0u);
    if (row.drags) {
      EXPECT_EQ(stopper.Seen[0].Message, static_cast<UINT>(WM_NCLBUTTONDOWN));
      EXPECT_EQ(stopper.Seen[0].WParam, static_cast<WPARAM>(HTCAPTION));
    }
    // A press on the empty window or a pressable control takes the keyboard focus; one on
    // a label or a disabled control leaves it.
    const bool focuses = row.target == Empty || row.target == Enabled;
    EXPECT_EQ(GetFocus(), focuses ? host.Handle() : other.Handle());
    EXPECT_EQ(skin.Pressing, row.target == Enabled ? 1 : 0);
    // 3 is the enabled button's index: it is the third control registered, and there are no
    // caption controls.
    EXPECT_EQ(skin.FocusControl, row.target == Enabled ? 3 : 0);
    // The control under the point still receives the press.
    const RoutedControl* controls[] = {nullptr, &label, &disabled, &enabled};
    // controls[Empty] is null, so the loop starts at Label.
    for (int t = Label; t <= Enabled; ++t) EXPECT_EQ(controls[t]->Count(WM_LBUTTONDOWN), t == row.target ? 1 : 0) << t;
    Mouse(host, WM_LBUTTONUP, at.x, at.y);
  }
}

TEST_F(InputRoutingTest, ClickRoutineMayDestroyTheWindowOrRemoveTheControl) {
  enum class Trigger { Mouse, Enter, Accelerator };
  enum class Action { DestroyWindow, RemoveControl };
  for (Trigger trigger : {Trigger::Mouse, Trigger::Enter, Trigger::Accelerator}) {
    for (Action action : {Action::DestroyWindow, Action::RemoveControl}) {
      SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(trigger) << ", action "
                                      << static_cast<int>(action));
      // A second window takes this one's place in the table once it is destroyed: nothing
      // meant for the first may reach it.
      SkinWindow skin, bystanderSkin;
      // `button` is index 1 and `next` is index 2. The bystanders share the button's rectangle, so
      // input routed by a stale index would land on them.
      RoutedControl button, next, bystander1, bystander2;
      TestHostWindow host, bystanderHost(200, 150, WS_POPUP, 400, 50);
      skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
      bystanderSkin.Create(bystanderHost, {.CaptionFlags = 0, .FixedSize = 1});
      button.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
      next.Register(host, MakeRectF(200, 150, 20, 20), ControlKind::Button, 1, 1);  // index 1 once the button is gone
      bystander1.Register(bystanderHost, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
      bystander2.Register(bystanderHost, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
      // Gives the button a key for the accelerator trigger.
      skin.SetAccelerator(button.GetId(), 'K');
      const int buttonId = button.GetId();
      int clicks = 0;
      std::vector<Event> after;
      // Depending on the action, the routine destroys the whole window or only the clicked
      // control, from inside the click.
      skin.OnClick = [&](HWND window, int, HostedControl*, int) {
        ++clicks;
        if (action == Action::DestroyWindow) DestroyWindow(window);
        else button.Destroy();
      };
      auto record = [&after](const char* name) {
        return [&after, name](HWND, int id, HostedControl*, int kind) { after.push_back({name, id, kind}); };
      };
      skin.OnLButtonUp = record("up");
      skin.OnGotFocus = record("got");
      skin.OnLostFocus = record("lost");

      switch (trigger) {
        case Trigger::Mouse:
          Mouse(host, WM_LBUTTONDOWN, 40, 30);
          // The events and `next`'s log from the press are cleared, so the checks see only what
          // follows the release.
          after.clear();
          next.Log.clear();
          Mouse(host, WM_LBUTTONUP, 40, 30);
          break;
        case Trigger::Enter:
          // Index 1 is the button, so Enter clicks it.
          skin.FocusControl = 1;
          SendMessageA(host, WM_KEYDOWN, VK_RETURN, 0);
          break;
        case Trigger::Accelerator:
          SendMessageA(host, WM_SYSKEYDOWN, 'K', 0x20000000);
          break;
      }
      EXPECT_EQ(clicks, 1);
      // Any remaining event may only be about the clicked button, such as its loss of focus, and
      // none of them is an "up".
      for (const Event& e : after) {
        EXPECT_NE(e.Name, "up") << "the clicked control is gone";
        EXPECT_EQ(e.ControlId, buttonId) << "no event for whatever now stands at the clicked index";
      }
      // `next` moves to the clicked index once the button is removed, so nothing meant for the
      // button may reach it.
      EXPECT_EQ(next.Count(WM_PAINT) + next.Count(WM_KEYDOWN) + next.Count(MsgClick) + next.Count(WM_LBUTTONUP), 0);
      EXPECT_TRUE(bystander1.Log.empty() && bystander2.Log.empty());
      EXPECT_EQ(skin.Pressing, 0);
      EXPECT_EQ(skin.PressedControl, 0);
      EXPECT_EQ(GetCapture(), nullptr);
      if (action == Action::DestroyWindow) {
        EXPECT_FALSE(IsWindow(host));
        EXPECT_EQ(WindowTable.size(), 1u);
        // After the destruction only the bystander's window is left in the table, and it is
        // expected at index 1.
        EXPECT_EQ(bystanderSkin.WindowIndex, 1);
      } else {
        // The id of a destroyed control reads 0.
        EXPECT_EQ(button.GetId(), 0);
        // The window goes on working.
        Mouse(host, WM_MOUSEMOVE, 205, 155);
        EXPECT_EQ(skin.HoverControl, 1);
        EXPECT_EQ(next.Count(WM_MOUSEMOVE), 1);
      }
    }
  }
}

TEST_F(InputRoutingTest, LosingTheCaptureMidPressEndsThePressWithoutAClick) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "the window is disabled" : "another window takes the capture");
    TestHostWindow other(100, 100, WS_POPUP, 400, 300);
    SkinWindow skin;
    RoutedControl button;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    button.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
    int clicks = 0;
    skin.OnClick = [&](HWND, int, HostedControl*, int) { ++clicks; };
    Mouse(host, WM_LBUTTONDOWN, 30, 30);
    ASSERT_EQ(skin.Pressing, 1);
    // The log is cleared, so the first paint after losing the capture is the one checked.
    button.Log.clear();

    if (disable) {
      // Disabling and re-enabling the window is expected to end the press in the same way as
      // another window taking the capture.
      EnableWindow(host, FALSE);
      EnableWindow(host, TRUE);
    } else {
      SetCapture(other);
    }
    EXPECT_EQ(skin.Pressing, 0);
    EXPECT_EQ(skin.PressedControl, 0);
    // The pressed look is taken back (a disabled window is also deactivated and repaints
    // the focus control with state 2 after that).
    ASSERT_FALSE(button.Paints().empty());
    // The first repaint takes back the pressed look, with -1.
    EXPECT_EQ(button.Paints().front(), -1);

    ReleaseCapture();
    // This release arrives with no press in progress, so it must not click.
    Mouse(host, WM_LBUTTONUP, 30, 30);
    EXPECT_EQ(button.Count(MsgClick), 0);
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(InputRoutingTest, RemovingAnotherControlMidPressKeepsThePress) {
  for (const bool labelFirst : {true, false}) {
    SCOPED_TRACE(labelFirst ? "the label lies below the button" : "the label lies above the button");
    SkinWindow skin;
    RoutedControl label, button;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    // The label is registered either before or after the button. Removing it shifts the button's
    // index only when the label comes first.
    auto registerLabel = [&] { label.Register(host, MakeRectF(150, 150, 40, 20), ControlKind::Label); };
    if (labelFirst) registerLabel();
    button.Register(host, MakeRectF(20, 20, 60, 30), ControlKind::Button, 1, 1);
    if (!labelFirst) registerLabel();
    SetFocus(host);
    int clicks = 0;
    skin.OnClick = [&](HWND, int id, HostedControl*, int) { clicks += id == button.GetId(); };

    Mouse(host, WM_LBUTTONDOWN, 30, 30);
    ASSERT_EQ(skin.Pressing, 1);
    ASSERT_EQ(label.Destroy(), 1);
    EXPECT_EQ(skin.Pressing, 1);
    // IndexOf is evaluated after the removal, so PressedControl must follow the button to its new
    // index.
    EXPECT_EQ(skin.PressedControl, IndexOf(skin, button)) << "the press follows its control";
    EXPECT_EQ(GetCapture(), host.Handle());

    Mouse(host, WM_LBUTTONUP, 30, 30);
    EXPECT_EQ(button.Count(MsgClick), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(skin.Pressing, 0);
    EXPECT_EQ(skin.PressedControl, 0);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// A routine that removes a control and registers another inside a call out: the newcomer
// takes the smallest free id (the one that went), and must never be taken for the control
// the input was meant for.
TEST_F(InputRoutingTest, ARoutineThatSwapsControlsNeverHandsTheInputToTheNewcomer) {
  struct Row {
    const char* what;
    // Arms the swap (`swap` removes the first control, registers the newcomer) and acts.
    void (*run)(SkinWindow& skin, HWND host, SkinControl& first, const std::function<void()>& swap);
  };
  const Row rows[] = {
      {"OnMouseLeave, then the press goes on",
       [](SkinWindow& skin, HWND host, SkinControl&, const std::function<void()>& swap) {
         // Moving over `second` makes it the hover control, so the press on `first` starts by
         // leaving `second`.
         Mouse(host, WM_MOUSEMOVE, 120, 40);  // over the second control
         skin.OnMouseLeave = [swap](HWND, int, HostedControl*, int) { swap(); };
         Mouse(host, WM_LBUTTONDOWN, 30, 30);  // over the first: the second is left first
       }},
      {"the first control's MsgClick hook, then the click event",
       [](SkinWindow&, HWND host, SkinControl& first, const std::function<void()>& swap) {
         // The hook runs while the click is in progress, before the OnClick event.
         first.SetEventHandler(MsgClick, [swap](int, int, WPARAM, LPARAM, int) { swap(); });
         Mouse(host, WM_LBUTTONDOWN, 30, 30);
         Mouse(host, WM_LBUTTONUP, 30, 30);
       }},
      {"OnKeyDown, then Enter clicks the focus control",
       [](SkinWindow& skin, HWND host, SkinControl&, const std::function<void()>& swap) {
         // Index 1 is `first`, the control Enter would click.
         skin.FocusControl = 1;
         skin.OnKeyDown = [swap](HWND, int, WPARAM, LPARAM) -> LRESULT {
           swap();
           // Returning -1 lets Enter go on to click the focus control after the swap.
           return -1;
         };
         SendMessageA(host, WM_KEYDOWN, VK_RETURN, 0x1C0001);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    TestHostWindow host;
    // NoDrag 1 keeps a press whose control has gone from asking for a drag, since no stopper is
    // installed here.
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1, .NoDrag = 1});
    RoutedControl first;
    RoutedControl second;
    RoutedControl newcomer;
    first.Register(host, MakeRectF(20, 20, 40, 40), ControlKind::Button, 1, 1);
    second.Register(host, MakeRectF(100, 20, 40, 40), ControlKind::Button, 1, 1);
    const int firstId = first.GetId();
    auto swap = [&] {
      // Only the first call swaps; any later call in the same row does nothing.
      if (!first.IsRegistered()) return;
      first.Destroy();
      // The newcomer lies away from every point the rows use, so only a stale index could hand it
      // input.
      newcomer.Register(host, MakeRectF(200, 10, 40, 40), ControlKind::Button, 1, 1);
    };
    std::vector<HostedControl*> clicked;
    skin.OnClick = [&](HWND, int, HostedControl* control, int) { clicked.push_back(control); };
    row.run(skin, host, first, swap);

    ASSERT_TRUE(newcomer.IsRegistered());
    EXPECT_EQ(newcomer.GetId(), firstId) << "the newcomer has the id that went";
    for (UINT message : {static_cast<UINT>(WM_LBUTTONDOWN), MsgClick, static_cast<UINT>(WM_KEYDOWN)}) {
      EXPECT_EQ(newcomer.Count(message), 0) << "message " << message;
    }
    EXPECT_TRUE(std::find(clicked.begin(), clicked.end(), &newcomer) == clicked.end()) << "no click event for it";
    EXPECT_EQ(skin.Pressing, 0);
    EXPECT_EQ(static_cast<int>(skin.PressedControl), 0);
    EXPECT_NE(static_cast<int>(skin.FocusControl), FindControl(skin.WindowIndex, newcomer.GetId()));
    EXPECT_NE(GetCapture(), host.Handle());
    // Any capture left over is released, so the next row starts without one.
    ReleaseCapture();
  }
}

