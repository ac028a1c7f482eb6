// A skinned window's lifetime: windows destroyed from inside their own routines, skins
// applied twice or outliving their objects, control timers across renumbering, partial
// redraws that keep the frame edges, and presents after another surface was shown.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/unregister_control.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"
#include "ui/window/skin_window.h"
#include "ui/window/window_proc.h"

namespace {

// Each test starts by making sure the engine is running, before it creates any skin or control
// that touches the shared WindowTable and the window records.
class WindowLifetimeTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

// GetGuiResources with GR_USEROBJECTS gives this process's count of USER objects (windows, menus
// and so on), so a window left over each round shows up as growth between two readings.
int UserObjectCount() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); }

// A control that runs a routine when it is painted or destroyed.
class ActingControl : public RecordingControl {
 public:
  // The recording base logs the message before the armed routine runs, so a routine that destroys
  // the window still leaves the paint or destroy in the log; the base's result is returned
  // unchanged.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                        int present) override {
    const LRESULT result = RecordingControl::HandleMessage(window, message, wParam, lParam, windowIndex, controlIndex,
                                                           present);
    if (message == WM_PAINT && OnPaint) OnPaint();
    if (message == WM_DESTROY && OnDestroy) OnDestroy();
    return result;
  }
  // Empty by default, so the control acts only where a test arms it; here these routines destroy
  // the host window or another control mid-message.
  std::function<void()> OnPaint;
  std::function<void()> OnDestroy;
};

// The state a skin object must be back in once its window is gone: no saved procedure, index 0,
// not busy and no fade level; each test has a single skinned window at that point, so an empty
// WindowTable shows its record was removed.
void ExpectUnskinned(const SkinWindow& skin) {
  EXPECT_EQ(skin.OldWndProc, nullptr);
  EXPECT_EQ(skin.WindowIndex, 0);
  EXPECT_EQ(skin.Busy, 0);
  EXPECT_EQ(skin.FadeLevel, 0);
  EXPECT_TRUE(WindowTable.empty());
}

}  // namespace

TEST_F(WindowLifetimeTest, AWindowDestroyedFromInsideItsOwnRoutinesLeavesNothingBehind) {
  // Pairs a trace label with the routine that arms one callback and then drives the window into
  // it.
  struct Place {
    const char* name;
    // Arms the routine that destroys the window, then makes the window run it.
    std::function<void(SkinWindow&, ActingControl&, HWND)> run;
  };
  const Place places[] = {
      {"OnResized",
       [](SkinWindow& skin, ActingControl&, HWND window) {
         skin.OnResized = [](HWND w, int, int) { DestroyWindow(w); };
         // Changing the size to 300 by 220 makes the skin raise OnResized, which destroys the
         // window inside the resize.
         SetWindowPos(window, nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"OnClick",
       [](SkinWindow& skin, ActingControl&, HWND window) {
         skin.OnClick = [](HWND w, int, HostedControl*, int) { DestroyWindow(w); };
         // The point (70, 70) falls inside the control registered at (60, 60) with size 40 by 30,
         // that is x 60 to 100 and y 60 to 90, so the button-up is a click on the control.
         SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 70));
         SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(70, 70));
       }},
      {"OnMessage",
       [](SkinWindow& skin, ActingControl&, HWND window) {
         skin.OnMessage = [](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
           if (message == WM_USER + 1) DestroyWindow(w);
           return -1;
         };
         SendMessageA(window, WM_USER + 1, 0, 0);
       }},
      {"OnBackgroundPainted",
       [](SkinWindow& skin, ActingControl&, HWND) {
         skin.OnBackgroundPainted = [](HWND w, GpGraphics*, HDC, int, int) { DestroyWindow(w); };
         skin.Repaint();
       }},
      {"OnFramePainted",
       [](SkinWindow& skin, ActingControl&, HWND) {
         skin.OnFramePainted = [](HWND w, GpGraphics*, HDC, int, int) { DestroyWindow(w); };
         skin.Repaint();
       }},
      {"a control's paint during Repaint",
       [](SkinWindow& skin, ActingControl& control, HWND window) {
         // The lambda captures the handle, because the control's routine is not given the window.
         control.OnPaint = [window] { DestroyWindow(window); };
         skin.Repaint();
       }},
      {"OnGotFocus on activation",
       [](SkinWindow& skin, ActingControl& control, HWND window) {
         // A focused control is set first, so that activation has a control to hand to OnGotFocus.
         skin.FocusControl = FindControl(skin.WindowIndex, control.GetId());
         skin.OnGotFocus = [](HWND w, int, HostedControl*, int) { DestroyWindow(w); };
         SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
       }},
      {"a control timer's tick",
       [](SkinWindow& skin, ActingControl& control, HWND window) {
         const int index = FindControl(skin.WindowIndex, control.GetId());
         // The 10 ms interval is never waited for: the tick is sent by hand with the id
         // ControlTimerId derives, so the destroy happens synchronously inside SendMessageA.
         StartControlTimer(skin.WindowIndex, index, 10);
         control.SetEventHandler(WM_TIMER, [window](int, int, WPARAM, LPARAM, int) { DestroyWindow(window); });
         SendMessageA(window, WM_TIMER, ControlTimerId(skin.WindowIndex, index), 0);
       }},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    // Locals are destroyed in reverse order, host first, then control, then skin, all after the
    // window is already dead, so their destructors must cope with a window that no longer exists.
    auto round = [&] {
      SkinWindow skin;
      ActingControl control;
      TestHostWindow host;
      skin.Create(host, {.ThemeColour = 0x00405060, .CaptionFlags = 87, .LayerAlpha = 150});
      control.Register(host, MakeRectF(60, 60, 40, 30), ControlKind::Button, 1, 1);
      const HWND window = host.Handle();
      place.run(skin, control, window);
      EXPECT_FALSE(IsWindow(window));
      ExpectUnskinned(skin);
      EXPECT_FALSE(control.IsRegistered());
    };
    // The baseline is read after one round, so objects the system creates on first use are not
    // counted as leaks.
    round();  // the system fills its own caches once
    const int gdi = GdiObjectCount();
    const int user = UserObjectCount();
    for (int i = 0; i < 20; ++i) round();
    // Twenty more rounds with a slack of 2 means that leaking even one object per round would
    // exceed the limit.
    EXPECT_LE(GdiObjectCount(), gdi + 2) << "a surface, DC or bitmap per window would add 20";
    EXPECT_LE(UserObjectCount(), user + 2) << "a tooltip window per round would add 20";
  }
}

TEST_F(WindowLifetimeTest, SkinningTwiceReplacesTheSkinInsteadOfStackingIt) {
  TestHostWindow first;
  TestHostWindow second;
  // The host's own procedure is read before any skinning, so the later checks can tell it was
  // given back rather than a skin procedure.
  const auto ownProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(first, GWLP_WNDPROC));
  SkinWindow skin;
  skin.Create(first, {.CaptionFlags = 87, .LayerAlpha = 150});
  // Counts are taken after the first skin, so skinning the same window again must free what the
  // first skin made.
  const int gdi = GdiObjectCount();
  const int user = UserObjectCount();

  // Again on the same window: the procedure saved is still the window's own.
  skin.Create(first, {.CaptionFlags = 87, .LayerAlpha = 150});
  EXPECT_EQ(skin.OldWndProc, ownProc);
  EXPECT_EQ(WindowTable.size(), 1u);
  first.Received().clear();
  // WM_USER + 9 has no handler in the skin; it must pass once to the host's own procedure, which
  // records it and returns 0. Had the skin saved its own procedure as the old one, the call would
  // loop back into itself.
  EXPECT_EQ(SendMessageA(first, WM_USER + 9, 0, 0), 0) << "a stacked skin would recurse here";
  EXPECT_TRUE(first.ReceivedMessage(WM_USER + 9));
  EXPECT_LE(GdiObjectCount(), gdi + 1);
  EXPECT_LE(UserObjectCount(), user + 1) << "the first tooltip window is gone";

  // On another window: the first one gets its own procedure back.
  skin.Create(second, {.CaptionFlags = 87});
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(first, GWLP_WNDPROC)), ownProc);
  EXPECT_EQ(GetPropA(first, kSkinWindowProperty), nullptr);
  ASSERT_EQ(WindowTable.size(), 1u);
  EXPECT_EQ(RecordOf(1).Hwnd, second.Handle());

  // Another object on a skinned window takes it over from the first.
  SkinWindow other;
  // A second object skinning the same window resets the first object and becomes the owner of the
  // record, the property and the theme-colour reply.
  other.Create(second, {.CaptionFlags = 4 | 0x400});
  EXPECT_EQ(skin.OldWndProc, nullptr);
  EXPECT_EQ(skin.WindowIndex, 0);
  ASSERT_EQ(WindowTable.size(), 1u);
  EXPECT_EQ(RecordOf(1).Owner, &other);
  EXPECT_EQ(GetPropA(second, kSkinWindowProperty), &other);
  EXPECT_EQ(SendMessageA(second, SKM_GETTHEMECOLOUR, 0, 0), static_cast<LRESULT>(other.ThemeColour));
}

TEST_F(WindowLifetimeTest, AFramedWindowKeepsItsOuterSizeAndBecomesAllClientArea) {
  // Two framed styles, one with a sizing border and one without, both given an outer size of 289
  // by 206.
  for (DWORD style : {DWORD{WS_OVERLAPPEDWINDOW}, DWORD{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX}}) {
    SCOPED_TRACE(style);
    TestHostWindow host(289, 206, style);
    SkinWindow skin;
    skin.Create(host, {.CaptionFlags = 87, .LayerAlpha = 150, .StretchPicture = 1, .FixedSize = 1});
    RECT outer{};
    RECT client{};
    GetWindowRect(host, &outer);
    GetClientRect(host, &client);
    EXPECT_EQ(outer.right - outer.left, 289);
    EXPECT_EQ(outer.bottom - outer.top, 206);
    // A client rectangle equal to the outer size means the skin turned the whole frame into client
    // area.
    EXPECT_EQ(client.right, 289) << "the frame was measured again through the skin";
    EXPECT_EQ(client.bottom, 206);
    EXPECT_EQ(skin.WindowSize.Width, 289);
    EXPECT_EQ(skin.WindowSize.Height, 206);
  }
}

TEST_F(WindowLifetimeTest, ControlTimersFollowTheirControlAndStopWithIt) {
  SkinWindow firstSkin;
  SkinWindow skin;
  TestHostWindow firstHost;
  TestHostWindow host;
  firstSkin.Create(firstHost, {.CaptionFlags = 0});
  skin.Create(host, {.CaptionFlags = 0});
  // The first skinned window takes index 1, so this one is 2; the three controls below register as
  // 1, 2 and 3 in the order a, b, c.
  ASSERT_EQ(skin.WindowIndex, 2);
  RecordingControl a;
  RecordingControl b;
  RecordingControl c;
  for (RecordingControl* control : {&a, &b, &c}) control->Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);

  // Timers for b (control 2) and c (control 3) of window 2.
  const UINT_PTR bTimer = StartControlTimer(2, 2, 1000);
  const UINT_PTR cTimer = StartControlTimer(2, 3, 1000);
  EXPECT_EQ(bTimer, ControlTimerId(2, 2));

  // a goes: b and c move down one place, and so do their timers.
  a.Destroy();
  // KillTimer returns FALSE when no timer has that id, which shows c's old id (2, 3) was already
  // stopped when c was renumbered.
  EXPECT_FALSE(KillTimer(host, cTimer)) << "c's old id was stopped";
  // After a is removed, id (2, 1) maps to b's timer and id (2, 2) to c's, and a tick on (2, 2)
  // reaches c only.
  EXPECT_EQ(ControlOfTimer(RecordOf(2), ControlTimerId(2, 1)), 1);
  EXPECT_EQ(ControlOfTimer(RecordOf(2), ControlTimerId(2, 2)), 2);
  SendMessageA(host, WM_TIMER, ControlTimerId(2, 2), 0);
  EXPECT_EQ(c.Count(WM_TIMER), 1);
  EXPECT_EQ(b.Count(WM_TIMER), 0);

  // The first window goes: this one becomes window 1, its timers follow.
  firstHost.Destroy();
  // Destroying the first window renumbers this one to 1, and its control timers are re-keyed to
  // ids of window 1.
  ASSERT_EQ(skin.WindowIndex, 1);
  SendMessageA(host, WM_TIMER, ControlTimerId(1, 1), 0);
  EXPECT_EQ(b.Count(WM_TIMER), 1);
  // A tick keyed for another window's index reaches no control of this one.
  SendMessageA(host, WM_TIMER, ControlTimerId(2, 1), 0);
  EXPECT_EQ(b.Count(WM_TIMER), 1);

  // b goes: its timer is stopped, c's takes the place.
  b.Destroy();
  // After b goes, c is control 1 of window 1, so a successful KillTimer proves c's timer was moved
  // to id (1, 1).
  EXPECT_TRUE(KillTimer(host, ControlTimerId(1, 1))) << "c's timer under its new id";
  // KillTimer stops the timer without going through the table, so the table may still list c's
  // timer; either zero or one entry is accepted.
  EXPECT_TRUE(RecordOf(1).ControlTimers.empty() || RecordOf(1).ControlTimers.size() == 1u);
  c.Destroy();
  // Destroying c leaves no timer entry for the window.
  EXPECT_TRUE(RecordOf(1).ControlTimers.empty());
}

TEST_F(WindowLifetimeTest, UnregisteringSurvivesHandlersThatChangeTheTable) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  ActingControl a;
  ActingControl b;
  ActingControl c;
  for (ActingControl* control : {&a, &b, &c}) control->Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
  // b's destroy handler takes a away first: b must still be the one removed.
  b.OnDestroy = [&] { a.Destroy(); };
  // Removing a from inside b's destroy handler shifts b from index 2 to 1 while b is being
  // removed, so the removal must find b again instead of using its old index.
  EXPECT_EQ(b.Destroy(), 1);
  EXPECT_FALSE(a.IsRegistered());
  EXPECT_FALSE(b.IsRegistered());
  ASSERT_TRUE(c.IsRegistered());
  // Only c is left, at the first slot of the control table.
  ASSERT_EQ(RecordOf(1).ControlTable.size(), 1u);
  EXPECT_EQ(RecordOf(1).ControlTable[0]->Control, &c);
}

TEST_F(WindowLifetimeTest, ObjectsDestroyedBeforeTheirWindowLeaveNoPointersBehind) {
  TestHostWindow host;
  const auto ownProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC));
  auto skin = std::make_unique<SkinWindow>();
  skin->Create(host, {.CaptionFlags = 0});
  {
    // The control's scope ends before the skin is reset, so the control unregisters while the skin
    // still exists.
    RecordingControl control;
    control.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
    ASSERT_EQ(RecordOf(1).ControlTable.size(), 1u);
  }
  EXPECT_TRUE(RecordOf(1).ControlTable.empty()) << "the control unregistered itself";
  // Resetting the skin before the window is destroyed must remove the record and the property and
  // restore the procedure, while the window remains usable.
  skin.reset();
  EXPECT_TRUE(WindowTable.empty());
  EXPECT_EQ(GetPropA(host, kSkinWindowProperty), nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC)), ownProc);
  EXPECT_EQ(SendMessageA(host, WM_USER + 3, 0, 0), 0);
}

TEST_F(WindowLifetimeTest, ASkinGoneUnderALaterSubclassPassesMessagesOn) {
  // Later::Proc is a plain window procedure with no captures, so the chained procedure and the
  // counter are kept in statics.
  static WNDPROC next = nullptr;
  static int seen = 0;
  struct Later {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_USER + 5) ++seen;
      return CallWindowProcA(next, window, message, wParam, lParam);
    }
  };
  TestHostWindow host;
  SkinWindow skin;
  skin.Create(host, {.CaptionFlags = 0});
  const int gdi = GdiObjectCount();
  // SetWindowLongPtrA returns the procedure it replaced, which is the skin's, so Later chains on
  // to the skin.
  next = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Later::Proc)));
  // With Later on top, the skin cannot restore the window's procedure without removing Later; it
  // must stay in the chain but only pass messages on, while freeing its surfaces.
  skin.Detach(host);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host, GWLP_WNDPROC)), Later::Proc)
      << "the later subclass stays in place";
  EXPECT_LT(GdiObjectCount(), gdi) << "the surfaces were freed all the same";
  host.Received().clear();
  // The message travels Later, then the detached skin procedure, then the host's own procedure,
  // which records it.
  SendMessageA(host, WM_USER + 5, 0, 0);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(host.ReceivedMessage(WM_USER + 5)) << "and on to the window's own procedure";
  host.Destroy();
}

TEST_F(WindowLifetimeTest, DeactivationWhileMinimisedIsADeactivation) {
  SkinWindow skin;
  RecordingControl control;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0});
  control.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button, 1, 1);
  // Index 1 is the single control registered above.
  skin.FocusControl = 1;
  std::vector<std::string> events;
  skin.OnGotFocus = [&](HWND, int, HostedControl*, int) { events.push_back("got"); };
  skin.OnLostFocus = [&](HWND, int, HostedControl*, int) { events.push_back("lost"); };
  // (The system may activate the window on its own meanwhile: only what these messages
  // raise is looked at.)
  SendMessageA(host, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "lost");
  ASSERT_FALSE(control.Log.empty());
  EXPECT_EQ(control.Log.back().LParam, 2) << "repainted as having lost the focus";
  SendMessageA(host, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0);
  EXPECT_EQ(events.back(), "got");
  EXPECT_EQ(control.Log.back().LParam, -1);
}

TEST_F(WindowLifetimeTest, PartialRedrawsInTheBorderZoneKeepBorderAndShadow) {
  for (int frameStyle : {0, 5}) {
    SCOPED_TRACE(frameStyle);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.ThemeColour = 0x00A0C0E0, .CaptionFlags = 87, .LayerAlpha = 150, .FrameStyle = frameStyle,
                       .FixedSize = 1});
    // Looked up at each use: the redraws and messages below call out.
    auto record = [&]() -> WindowRecord& { return RecordOf(skin.WindowIndex); };
    // edges reads columns up to w - 1 and rows up to h - 1 of the frame surface, taking these as
    // its size.
    const int w = 289;
    const int h = 206;
    // Samples every pixel of several rows near the top and bottom and several columns near the
    // left and right, where border and shadow are drawn.
    auto edges = [&] {
      std::vector<std::uint32_t> pixels;
      for (int x = 0; x < w; ++x) {
        for (int y : {0, 2, 4, 5, 6, h - 7, h - 6, h - 5, h - 3, h - 1}) pixels.push_back(SurfacePixel(record().FrameSurface, x, y));
      }
      for (int y = 0; y < h; ++y) {
        for (int x : {0, 3, 4, 5, 6, w - 6, w - 5, w - 4}) pixels.push_back(SurfacePixel(record().FrameSurface, x, y));
      }
      return pixels;
    };
    // The reference is the frame as Create drew it in full.
    const auto whole = edges();
    // A corner, a stretch of the left edge and the caption buttons' strip.
    RedrawRect(record(), MakeRectF(0, 0, 30, 30));
    RedrawRect(record(), MakeRectF(2, 90, 12, 40));
    // This strip runs from x 150 to 150 + 139 = 289, reaching the right edge, and from the top to
    // y 26, so it covers the top-right corner as well.
    RedrawRect(record(), MakeRectF(150, 0, 139, 26));
    EXPECT_EQ(edges(), whole);
    // A caption button that goes leaves the edges as a full repaint draws them.
    skin.CaptionButtons.front()->Destroy();
    const auto afterRemoval = edges();
    skin.Repaint();
    EXPECT_EQ(afterRemoval, edges());
  }
}

TEST_F(WindowLifetimeTest, AFadeInAfterACutShortOneStartsFromTheBeginning) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0, .LayerAlpha = 200});
  // The third argument starts a fade; each tick below adds 51 from level 0, so two ticks give 102.
  skin.Repaint(std::nullopt, std::nullopt, true);
  SendMessageA(host, WM_TIMER, FadeTimerId, 0);
  SendMessageA(host, WM_TIMER, FadeTimerId, 0);
  EXPECT_EQ(skin.FadeLevel, 102);
  // Restarting mid-fade resets the level, so one tick gives 51 rather than 102 + 51 = 153.
  skin.Repaint(std::nullopt, std::nullopt, true);
  SendMessageA(host, WM_TIMER, FadeTimerId, 0);
  EXPECT_EQ(skin.FadeLevel, 51);
  // A skin re-used on another window starts clean as well.
  host.Destroy();
  TestHostWindow next;
  // Re-using the object on a new window after its old window was destroyed mid-fade must clear the
  // fade and the busy count.
  skin.Create(next, {.CaptionFlags = 0, .LayerAlpha = 200});
  EXPECT_EQ(skin.FadeLevel, 0);
  EXPECT_EQ(skin.Busy, 0);
}

TEST_F(WindowLifetimeTest, APartialRedrawAfterAnotherSurfaceWasShownShowsTheWholeFrame) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0, .LayerAlpha = 200, .FixedSize = 1});
  // Looked up at each use: the redraws and messages below call out.
  auto record = [&]() -> WindowRecord& { return RecordOf(skin.WindowIndex); };
  // The recorder captures each present, noting whether it was limited to a dirty rectangle.
  GraphicsRecorder presents;
  // A first partial redraw before the close effect, so the later redraws are not simply the first
  // present of the skin.
  RedrawRect(record(), MakeRectF(100, 100, 20, 20));
  // A close effect that the application then cancels leaves the screen transparent.
  skin.CloseEffect = 1;
  // Returning 0 for WM_CLOSE cancels the close, so the window survives after the close effect has
  // already run.
  skin.OnMessage = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == WM_CLOSE ? 0 : -1; };
  SendMessageA(host, WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(host));
  // Only the two redraws after the cancelled close are counted.
  presents.Clear();
  RedrawRect(record(), MakeRectF(100, 100, 20, 20));
  RedrawRect(record(), MakeRectF(100, 100, 20, 20));
  ASSERT_EQ(presents.Updates.size(), 2u);
  EXPECT_FALSE(presents.Updates[0].HasDirty) << "the whole surface first";
  EXPECT_TRUE(presents.Updates[1].HasDirty);
}

TEST_F(WindowLifetimeTest, ARepaintStartedInsideARepaintOwnsTheFrame) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 87, .LayerAlpha = 150, .FixedSize = 1});
  int calls = 0;
  skin.OnFramePainted = [&](HWND window, GpGraphics*, HDC, int, int) {
    // Only the first call resizes, so the nested repaint it triggers does not resize again; that
    // nested call is the second of the two counted.
    if (++calls == 1) SetWindowPos(window, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  skin.Repaint();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(skin.Busy, 0);
  EXPECT_EQ(skin.WindowSize.Width, 320);
  // The border stands at the new size, not where the outer repaint would have put it.
  WindowRecord& record = RecordOf(skin.WindowIndex);
  // At 320 by 240 the bottom border row lies at y 234 and has some alpha; y 200, where it lay at
  // the old height 206, must have the same alpha as the interior point at y 120.
  EXPECT_GT(AlphaOf(SurfacePixel(record.FrameSurface, 160, 240 - 6)), 0u);
  EXPECT_EQ(AlphaOf(SurfacePixel(record.FrameSurface, 160, 206 - 6)), AlphaOf(SurfacePixel(record.FrameSurface, 160, 120)));
}

// The messages a repaint or the showing sends reach the application's routine, which may
// end the skin: nothing of the old skin is drawn, shown or called afterwards.
TEST_F(WindowLifetimeTest, ASkinEndedWhileAskingForTheIconTheTitleOrTheShowingIsNotDrawnOn) {
  struct Row {
    const char* what;
    UINT endsOn;       // the message whose routine ends the skin
    bool showEffect;   // the window is shown with the fade instead of repainted
  };
  const Row rows[] = {
      {"WM_GETICON of a repaint", WM_GETICON, false},
      {"WM_GETTEXT of a repaint", WM_GETTEXT, false},
      {"ShowWindow of the fade-in", WM_SHOWWINDOW, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    TestHostWindow host;
    // The window is hidden first so that ShowWithEffect really shows it and sends WM_SHOWWINDOW.
    if (row.showEffect) ShowWindow(host, SW_HIDE);
    skin.Create(host, {.ThemeColour = 0x00804020});
    int framesPainted = 0;
    skin.OnFramePainted = [&](HWND, GpGraphics*, HDC, int, int) { ++framesPainted; };
    bool ended = false;
    // The flag makes the routine unskin only on the first matching message, because later messages
    // may arrive while the skin is being torn down.
    skin.SetOnMessage([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == row.endsOn && !ended) {
        ended = true;
        skin.Unskin();
      }
      return -1;
    });
    GraphicsRecorder recorder;
    std::size_t updatesAtEnd = 0;
    // Presents counted before the end are allowed; the total must equal that count, so nothing is
    // presented afterwards.
    recorder.OnUpdate = [&](HDC, SIZE) {
      if (!ended) ++updatesAtEnd;
    };
    if (row.showEffect) {
      skin.ShowWithEffect(1);
    } else {
      skin.Repaint();
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(skin.IsAttachedTo(host));
    EXPECT_EQ(framesPainted, 0) << "the frame routine is not called with the old skin's surfaces";
    EXPECT_EQ(recorder.Updates.size(), updatesAtEnd) << "nothing is shown after the skin ended";
    // The layered extended style must be gone after the skin ended on a window that was not
    // layered before.
    EXPECT_FALSE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED) << "a plain window is left plain";
    EXPECT_EQ(skin.Busy, 0);
  }
}

