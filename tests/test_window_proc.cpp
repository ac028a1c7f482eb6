// The skinned window's procedure: message table, sizing, fade-in and close effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/window/skin_window.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"
#include "ui/window/window_proc.h"

namespace {

// The largest alpha of any pixel of the 32-bit bitmap selected into `dc`.
int MaxAlphaOf(HDC dc, SIZE size) {
  // GdiFlush sends any drawing still batched to the bits before they are read. GetObjectA fills a
  // whole DIBSECTION only for a DIB section, so any other bitmap gives -1. The top byte of each
  // 32-bit pixel is its alpha, and a maximum does not depend on row order.
  GdiFlush();
  DIBSECTION dib{};
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  if (GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib) return -1;
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  int most = 0;
  for (int i = 0; i < size.cx * size.cy; ++i) most = std::max(most, static_cast<int>(bits[i] >> 24));
  return most;
}

class WindowProcTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

}  // namespace

TEST_F(WindowProcTest, MessageTable) {
  SkinWindow skin;
  std::vector<UINT> seen;
  // OnMessage returns this value. -1 lets a message go on to the library's handling and the
  // previous procedure, as the own-message and WM_MOVE rows show. Any other value, such as the 42
  // case below, becomes the message's result.
  LRESULT override = -1;
  TestHostWindow host;
  // CaptionFlags and FixedSize set the caption buttons and sizing whose numbers the minimum track
  // size check below expects.
  skin.Create(host, {.ThemeColour = 0x00123456, .CaptionFlags = 0x400 | 4 | 8 | 16, .FixedSize = 1});
  skin.OnMessage = [&](HWND, UINT message, WPARAM, LPARAM) {
    seen.push_back(message);
    return override;
  };
  // One message per row, with its expected result, whether OnMessage saw it, and whether the
  // previous procedure received it, as the host records.
  struct Row {
    const char* name;
    UINT message;
    WPARAM wParam;
    LRESULT result;
    bool onMessage;
    bool previous;
  };
  const Row rows[] = {
      {"NCACTIVATE off", WM_NCACTIVATE, 0, 1, false, false},
      {"NCACTIVATE on", WM_NCACTIVATE, 1, 0, false, false},
      {"theme colour", SKM_GETTHEMECOLOUR, 0, 0x00123456, false, false},
      {"picture", SKM_GETPICTURE, 0, 0, false, false},
      {"NCCALCSIZE 1", WM_NCCALCSIZE, 1, 1, false, false},
      {"own message", WM_USER + 77, 0, 0, true, true},
      {"move", WM_MOVE, 0, 0, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both logs are cleared per row, so each row's checks see only its own message.
    seen.clear();
    host.Received().clear();
    RECT proposed{0, 0, 100, 100};
    // As the system sends it with wParam 1: the new, old and old client rectangles and the
    // window's new position.
    WINDOWPOS position{};
    position.hwnd = host;
    position.cx = 100;
    position.cy = 100;
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = proposed;
    params.rgrc[1] = proposed;
    params.rgrc[2] = proposed;
    params.lppos = &position;
    // Only WM_NCCALCSIZE reads lParam; the other rows send 0.
    const LPARAM lParam = row.message == WM_NCCALCSIZE ? reinterpret_cast<LPARAM>(&params) : 0;
    EXPECT_EQ(SendMessageA(host, row.message, row.wParam, lParam), row.result);
    EXPECT_EQ(!seen.empty(), row.onMessage);
    EXPECT_EQ(host.ReceivedMessage(row.message), row.previous);
    if (row.message == WM_NCCALCSIZE) {
      // rgrc[0] left at the full proposed rectangle means no non-client border was taken off.
      EXPECT_EQ(params.rgrc[0].right, 100) << "the whole window is client area";
    }
  }

  // The application's result wins over the library's and the previous procedure's.
  override = 42;
  host.Received().clear();
  EXPECT_EQ(SendMessageA(host, WM_USER + 78, 0, 0), 42);
  // A message the application's routine handled never reaches the previous procedure.
  EXPECT_FALSE(host.ReceivedMessage(WM_USER + 78));
  EXPECT_EQ(SendMessageA(host, SKM_GETTHEMECOLOUR, 0, 0), 0x00123456) << "bypasses OnMessage";
  override = -1;

  // Three caption buttons, close among them: 28 x 3 + 11 + 40.
  MINMAXINFO limits{};
  host.Received().clear();
  // WM_GETMINMAXINFO is answered here with 0 and is not passed on.
  EXPECT_EQ(SendMessageA(host, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)), 0);
  // 135 = 28 x 3 buttons + 11 + 40; the minimum height is 40.
  EXPECT_EQ(limits.ptMinTrackSize.x, 135);
  EXPECT_EQ(limits.ptMinTrackSize.y, 40);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The maximised width is one pixel wider than the work area, the height is exactly its height,
  // and the window maximises at the work area's left edge.
  EXPECT_EQ(limits.ptMaxSize.x, work.right - work.left + 1);
  EXPECT_EQ(limits.ptMaxSize.y, work.bottom - work.top);
  EXPECT_EQ(limits.ptMaxPosition.x, work.left);
  EXPECT_FALSE(host.ReceivedMessage(WM_GETMINMAXINFO));
}

TEST_F(WindowProcTest, WindowWithoutItsObjectGetsDefaultHandling) {
  TestHostWindow host;
  // The host was never skinned, so the procedure finds no record for it and falls through to
  // default handling. A hit test anywhere is client area, and WM_GETTEXT returns the host's own
  // title.
  EXPECT_EQ(SkinWindowProc(host, WM_NCHITTEST, 0, MAKELPARAM(60, 60)), HTCLIENT);
  char title[32] = {};
  SkinWindowProc(host, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "Skin test");
}

TEST_F(WindowProcTest, SizeRebuildsSurfacesExceptWhenMinimised) {
  SkinWindow skin;
  std::vector<std::pair<int, int>> resized;
  TestHostWindow host;
  // LayerAlpha 255 makes the window layered, so there is a present surface whose size can be
  // checked.
  skin.Create(host, {.LayerAlpha = 255, .FixedSize = 1});
  skin.OnResized = [&](HWND, int w, int h) { resized.emplace_back(w, h); };
  // Looked up at each use: the messages below are call outs, after which no record is held.
  auto record = [&]() -> WindowRecord& { return RecordOf(skin.WindowIndex); };
  // Bitmap handles are kept so later checks can tell whether a surface was rebuilt or left alone.
  const HBITMAP background = record().BackgroundSurface.Bitmap;
  const HBITMAP frame = record().FrameSurface.Bitmap;
  host.Received().clear();

  // A minimising WM_SIZE returns 0 and rebuilds nothing: OnResized is not called, the background
  // bitmap is unchanged, and the width stays the host's 289.
  EXPECT_EQ(SendMessageA(host, WM_SIZE, SIZE_MINIMIZED, 0), 0);
  EXPECT_TRUE(resized.empty());
  EXPECT_EQ(record().BackgroundSurface.Bitmap, background);
  EXPECT_EQ(skin.WindowSize.Width, 289);

  // SetWindowPos sends WM_SIZE synchronously, so the checks right after it see the rebuilt state.
  SetWindowPos(host, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0], std::make_pair(320, 240));
  EXPECT_EQ(skin.WindowSize.Width, 320);
  BITMAP rebuilt{};
  GetObjectA(record().BackgroundSurface.Bitmap, sizeof rebuilt, &rebuilt);
  EXPECT_EQ(rebuilt.bmWidth, 320);
  EXPECT_EQ(rebuilt.bmHeight, 240);
  GetObjectA(record().PresentSurface.Bitmap, sizeof rebuilt, &rebuilt);
  EXPECT_EQ(rebuilt.bmWidth, 320);
  EXPECT_EQ(record().FrameSurface.Bitmap, frame) << "the frame surface keeps its maximal size";
  EXPECT_EQ(record().WindowRect.right - record().WindowRect.left, 320);
  EXPECT_FALSE(host.ReceivedMessage(WM_SIZE)) << "WM_SIZE is never passed on";
}

TEST_F(WindowProcTest, FadeInDrawsFiveTimesAndStopsOnTheSixthTick) {
  // With -1 the window is not layered and steps are drawn straight into its window DC. With 200 it
  // is layered, so steps go into the present surface and each is shown by an update.
  for (int layerAlpha : {-1, 200}) {
    SCOPED_TRACE(layerAlpha);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.LayerAlpha = layerAlpha, .FixedSize = 1});
    GraphicsRecorder recorder;
    // A repaint with the fade flag only starts the fade. It returns 1, marks the window Busy, and
    // shows nothing until WM_TIMER arrives.
    EXPECT_EQ(skin.Repaint(std::nullopt, std::nullopt, true), 1);
    EXPECT_EQ(skin.Busy, 1);
    EXPECT_TRUE(recorder.Updates.empty()) << "nothing is shown before the timer runs";
    // Looked up after the repaint, which calls out: no record is held across it.
    const WindowRecord& record = RecordOf(skin.WindowIndex);
    HDC target = layerAlpha == -1 ? record.WindowDc : record.PresentSurface.Dc;
    // Each tick draws one step 255 / 5 = 51 alpha brighter, giving 51, 102, 153, 204, 255, and the
    // window stays Busy.
    for (int tick = 1; tick <= 5; ++tick) {
      SendMessageA(host, WM_TIMER, FadeTimerId, 0);
      EXPECT_EQ(skin.Busy, 1);
    }
    EXPECT_EQ(recorder.AlphasInto(target), (std::vector<int>{51, 102, 153, 204, 255}));
    // The sixth tick draws no more. It clears Busy and FadeLevel and kills the timer, so the later
    // KillTimer fails.
    SendMessageA(host, WM_TIMER, FadeTimerId, 0);
    EXPECT_EQ(skin.Busy, 0);
    EXPECT_EQ(skin.FadeLevel, 0);
    EXPECT_EQ(recorder.AlphasInto(target).size(), 5u);
    EXPECT_EQ(recorder.Updates.size(), layerAlpha == -1 ? 0u : 6u) << "a layered window shows each step";
    EXPECT_FALSE(KillTimer(host, FadeTimerId)) << "the timer was stopped";
  }
}

TEST_F(WindowProcTest, ControlTimersReachTheirControlUnlessBusy) {
  SkinWindow skin;
  RecordingControl control;
  TestHostWindow host;
  skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
  // The button is control 1 of the window, so its timer id packs the window index in the low word
  // and 1 in the high word.
  control.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
  const WPARAM id = MAKELONG(skin.WindowIndex, 1);
  // StartControlTimer returns that packed id. The 100000 ms interval keeps real ticks out of the
  // test, so only the sent ones count.
  ASSERT_EQ(StartControlTimer(skin.WindowIndex, 1, 100000), id);  // its timer runs
  SendMessageA(host, WM_TIMER, id, 0);
  ASSERT_EQ(control.Count(WM_TIMER), 1);
  EXPECT_EQ(control.Log.back().WParam, id);
  // While Busy, a control's tick is dropped. An id naming control 5, which was never registered,
  // reaches no control either, so the count stays at 1.
  skin.Busy = 1;
  SendMessageA(host, WM_TIMER, id, 0);
  skin.Busy = 0;
  SendMessageA(host, WM_TIMER, MAKELONG(skin.WindowIndex, 5), 0);
  EXPECT_EQ(control.Count(WM_TIMER), 1);
}

TEST_F(WindowProcTest, CloseEffectsRunToTheEndAndLeaveTheWindowTransparent) {
  // Each of effects 1 to 6 runs on an unlayered window (-1) and on a layered one (150).
  for (int effect = 1; effect <= 6; ++effect) {
    for (int layerAlpha : {-1, 150}) {
      SCOPED_TRACE(testing::Message() << "effect " << effect << ", LayerAlpha " << layerAlpha);
      SkinWindow skin;
      TestHostWindow host;
      skin.Create(host, {.ThemeColour = 0x0030A0F0, .LayerAlpha = layerAlpha, .FixedSize = 1});
      skin.CloseEffect = effect;
      GraphicsRecorder recorder;
      int lastMaxAlpha = -1;
      int visibleFrames = 0;
      // Each layered update records the largest alpha of the frame shown and counts the frames
      // that are not fully transparent.
      recorder.OnUpdate = [&](HDC source, SIZE size) {
        lastMaxAlpha = MaxAlphaOf(source, size);
        visibleFrames += lastMaxAlpha > 0;
      };
      // The zoom effect (2) runs 20 frames and the others 25. One more update follows the last
      // frame, so 21 or 26 updates are expected, and at most two frames may be fully transparent.
      const int frames = effect == 2 ? 20 : 25;
      PlayCloseEffect(skin.WindowIndex, effect);
      EXPECT_EQ(recorder.Updates.size(), static_cast<std::size_t>(frames + 1));
      EXPECT_GE(visibleFrames, frames - 2);
      EXPECT_EQ(lastMaxAlpha, 0) << "the last frame is fully transparent";
      EXPECT_EQ(skin.Busy, 0);
      // Afterwards the window is layered however it started, and one that began unlayered ends
      // with LayerAlpha 255 rather than -1.
      EXPECT_TRUE(GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED);
      EXPECT_EQ(RecordOf(skin.WindowIndex).LayerAlpha, layerAlpha == -1 ? 255 : layerAlpha);
    }
  }
}

TEST_F(WindowProcTest, CloseRunsTheEffectThenThePreviousProcedureDestroysTheWindow) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.LayerAlpha = 150, .FixedSize = 1});
  skin.CloseEffect = 1;
  GraphicsRecorder recorder;
  // WM_CLOSE plays effect 1 first: 25 frames plus the closing update. It then hands the message to
  // the previous procedure, which destroys the window, and the window's record leaves WindowTable.
  SendMessageA(host, WM_CLOSE, 0, 0);
  EXPECT_GE(recorder.Updates.size(), 26u);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_TRUE(WindowTable.empty());
}

TEST_F(WindowProcTest, ZoomEffectFadesInConstantSteps) {
  SkinWindow skin;
  TestHostWindow host;
  skin.Create(host, {.LayerAlpha = 150, .FixedSize = 1});
  skin.CloseEffect = 2;
  GraphicsRecorder recorder;
  // Zoom blends 20 frames, and the alpha drops by 7 per frame from the layer alpha: 150, 143, ...,
  // 17.
  PlayCloseEffect(skin.WindowIndex, 2);
  std::vector<int> alphas;
  for (const RecordedBlend& blend : recorder.Blends) alphas.push_back(blend.Alpha);
  ASSERT_EQ(alphas.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(alphas[i], 150 - 7 * i);
  // Drawn a few pixels larger at first, then shrinking to 24 pixels smaller.
  EXPECT_EQ(recorder.Blends[0].X, 0);
  // The width grows by 1, then by 4 and 8, and X moves left by half the growth (-4 for +8). In the
  // last frame the width is 24 narrower with X at 12, so 12 pixels are left on each side.
  EXPECT_EQ(recorder.Blends[0].Width, 289 + 1);
  EXPECT_EQ(recorder.Blends[2].Width, 289 + 4);
  EXPECT_EQ(recorder.Blends[3].X, -4);
  EXPECT_EQ(recorder.Blends[3].Width, 289 + 8);
  EXPECT_EQ(recorder.Blends[19].X, 12);
  EXPECT_EQ(recorder.Blends[19].Width, 289 - 24);
  EXPECT_EQ(skin.Busy, 0);
}

TEST_F(WindowProcTest, WipesMoveTheirEdgeAndKeepTheirFirstLine) {
  struct Row {
    int effect;
    bool columns;
  };
  // Effects 3 and 4 wipe across columns, where each blend is 1 pixel wide. Effects 5 and 6 wipe
  // down rows, where each blend is 1 pixel high.
  for (const Row& row : {Row{3, true}, Row{4, true}, Row{5, false}, Row{6, false}}) {
    SCOPED_TRACE(row.effect);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.LayerAlpha = 255, .FixedSize = 1});
    GraphicsRecorder recorder;
    PlayCloseEffect(skin.WindowIndex, row.effect);
    // 289 x 206 is the host's default size.
    const int dimension = row.columns ? 289 : 206;
    bool touchesZero = false;
    for (const RecordedBlend& b : recorder.Blends) {
      EXPECT_EQ(row.columns ? b.Width : b.Height, 1);
      const int line = row.columns ? b.X : b.Y;
      if (line == 0 && b.Alpha > 0) touchesZero = true;
    }
    // The first step draws every line once, from the kept edge towards the moving one.
    ASSERT_GE(static_cast<int>(recorder.Blends.size()), dimension);
    const bool fromFarEdge = row.effect == 3 || row.effect == 5;
    for (int i = 1; i <= dimension; ++i) {
      const RecordedBlend& b = recorder.Blends[i - 1];
      EXPECT_EQ(row.columns ? b.X : b.Y, fromFarEdge ? dimension - i : i) << "line " << i << " of the first step";
    }
    // Step i draws dimension - (i - 1) * (dimension / 25) lines.
    int expected = 0;
    for (int i = 1; i <= 25; ++i) expected += dimension - (i - 1) * (dimension / 25);
    // For columns, 289 / 25 = 11, so there are 25 x 289 - 11 x 300 = 3925 blends. For rows, 206 /
    // 25 = 8, giving 5150 - 2400 = 2750.
    EXPECT_EQ(static_cast<int>(recorder.Blends.size()), expected);
    if (row.effect == 4 || row.effect == 6) {
      EXPECT_FALSE(touchesZero) << "line 0 is never drawn";
    }
    // The lines next to the moving edge fade out.
    const RecordedBlend& last = recorder.Blends[dimension - 1];
    EXPECT_EQ(last.Alpha, 0);
    // The first blend, at the kept edge, is fully opaque at 255.
    EXPECT_EQ(recorder.Blends[0].Alpha, 255);
  }
}

TEST_F(WindowProcTest, DoubleClickOnTheCaptionStripTogglesMaximise) {
  struct Row {
    int y;
    DWORD style;
    bool toggles;
  };
  // Rows 0 to 24 form the caption strip: y 24 toggles and y 25 does not. Without WS_MAXIMIZEBOX
  // nothing toggles.
  for (const Row& row : {Row{24, WS_POPUP | WS_MAXIMIZEBOX, true}, Row{25, WS_POPUP | WS_MAXIMIZEBOX, false},
                         Row{10, WS_POPUP, false}}) {
    SCOPED_TRACE(row.y);
    SkinWindow skin;
    TestHostWindow host(289, 206, row.style);
    skin.Create(host, {.FixedSize = 1});
    // The press on the empty strip drags the window, then the toggle starts two more of the
    // system's move loops: each ends at a button-up.
    auto doubleClick = [&] {
      PostMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(100, row.y));
      PostMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(100, row.y));
      PostMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(100, row.y));
      SendMessageA(host, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, row.y));
    };
    doubleClick();
    // Pumping lets the posted button-ups end the move loops and lets the maximise take effect
    // before IsZoomed is read.
    PumpMessages();
    EXPECT_EQ(IsZoomed(host) != FALSE, row.toggles);
    if (row.toggles) {
      doubleClick();
      PumpMessages();
      EXPECT_FALSE(IsZoomed(host)) << "a second double click restores";
    }
  }
}

// KillTimer leaves a tick that is already queued in the queue: by the time it arrives, its
// indices may name another control. The skin owns only the ids it made: a timer the
// application set on the window, or one the library's StartTimer started for it, keeps
// ticking and reaches the window's own procedure, and its owner can still kill it.
TEST_F(WindowProcTest, ATickNoRunningTimerHasReachesNoControlAndForeignTimersKeepTicking) {
  // Ids for timers the skin did not make: one set with SetTimer and one with the library's
  // StartTimer.
  constexpr UINT_PTR kApplicationTimer = 7;
  constexpr UINT_PTR kLibraryTimer = 8;
  constexpr UINT kInterval = 10;
  // Ticks arrive only while the queue is read; the deadline only ends a test that failed.
  constexpr DWORD kDeadlineMs = 20000;
  enum class Kind { StaleControlTick, UnknownIdOfControlShape, SetTimerByApplication, StartTimerOfLibrary };
  struct Row {
    const char* what;
    Kind kind;
  };
  for (const Row& row : {Row{"a tick still queued for a control that went", Kind::StaleControlTick},
                         Row{"an id no timer had, naming a control by its indices", Kind::UnknownIdOfControlShape},
                         Row{"SetTimer by the application", Kind::SetTimerByApplication},
                         Row{"StartTimer of the library", Kind::StartTimerOfLibrary}}) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    TestHostWindow host;
    skin.Create(host, {.CaptionFlags = 0, .FixedSize = 1});
    std::vector<UINT_PTR> passedOn;
    skin.OnMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      if (message == WM_TIMER) passedOn.push_back(wParam);
      // Returning -1 leaves every message to the skin's usual handling. The routine only logs
      // which timer ids reached the window's procedure.
      return -1;
    };
    RecordingControl first;
    RecordingControl second;
    first.Register(host, MakeRectF(10, 10, 20, 20), ControlKind::Button);
    second.Register(host, MakeRectF(40, 10, 20, 20), ControlKind::Button);
    const auto ticksOf = [&](UINT_PTR id) { return std::count(passedOn.begin(), passedOn.end(), id); };
    switch (row.kind) {
      case Kind::StaleControlTick:
      case Kind::UnknownIdOfControlShape: {
        // Control index 2 is the second button, but no timer with this id was ever started.
        UINT_PTR tick = ControlTimerId(skin.WindowIndex, 2);
        if (row.kind == Kind::StaleControlTick) {
          // A real timer is started for the first button, which is then destroyed. The second
          // button moves to index 1, so the stale id now names it.
          tick = StartControlTimer(skin.WindowIndex, 1, 100000);
          first.Destroy();
          ASSERT_EQ(FindControl(skin.WindowIndex, second.GetId()), 1);
        }
        // Posted rather than sent, like a tick that was left in the queue.
        PostMessageA(host, WM_TIMER, tick, 0);
        PumpMessages();
        EXPECT_EQ(second.Count(WM_TIMER), 0);
        EXPECT_EQ(first.Count(WM_TIMER), 0);
        break;
      }
      case Kind::SetTimerByApplication:
      case Kind::StartTimerOfLibrary: {
        const UINT_PTR id = row.kind == Kind::SetTimerByApplication ? kApplicationTimer : kLibraryTimer;
        if (row.kind == Kind::SetTimerByApplication) {
          ASSERT_NE(SetTimer(host, id, kInterval, nullptr), 0u);
        } else {
          ASSERT_NE(StartTimer(host, id, kInterval), 0u);
        }
        const DWORD start = GetTickCount();
        // Each pass waits at most one interval and then pumps, until three ticks have reached
        // OnMessage or the deadline passes.
        while (ticksOf(id) < 3 && GetTickCount() - start < kDeadlineMs) {
          MsgWaitForMultipleObjects(0, nullptr, FALSE, kInterval, QS_ALLINPUT);
          PumpMessages();
        }
        EXPECT_GE(ticksOf(id), 3) << "the timer stopped";
        EXPECT_NE(KillTimer(host, id), FALSE) << "its owner can no longer kill it";
        EXPECT_EQ(first.Count(WM_TIMER) + second.Count(WM_TIMER), 0);
        break;
      }
    }
  }
}

// WM_SIZE only tells of a size: a posted one the window does not have changes nothing,
// whatever its numbers. A fixed-size window without a maximise box, like the main
// window, is not maximised by a posted command either.
TEST_F(WindowProcTest, APostedSizeTheWindowDoesNotHaveChangesNothing) {
  struct Row {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // A caption with a minimise box but no maximise box, used with FixedSize 1.
  const DWORD mainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  for (const Row& row : {Row{"WM_SIZE 1 x 1", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 1)},
                         Row{"WM_SIZE 16000 x 16000", WM_SIZE, SIZE_RESTORED, MAKELPARAM(16000, 16000)},
                         Row{"SC_MAXIMIZE", WM_SYSCOMMAND, SC_MAXIMIZE, 0}}) {
    SCOPED_TRACE(row.what);
    SkinWindow skin;
    TestHostWindow host(289, 206, mainWindowStyle);
    skin.Create(host, {.ThemeColour = 0x00804020, .CaptionFlags = 0, .LayerAlpha = 255, .FixedSize = 1});
    RecordingControl control;
    control.Register(host, MakeRectF(20, 40, 60, 30), ControlKind::Button);
    skin.Repaint();
    auto bitmapSize = [&](const Surface& surface) {
      BITMAP bitmap{};
      GetObjectA(surface.Bitmap, sizeof bitmap, &bitmap);
      return std::make_pair(bitmap.bmWidth, bitmap.bmHeight);
    };
    // Frame surface pixels at a corner, on the button at (20, 40, 60, 30), in the middle and near
    // the far corner, read before the posted message.
    const POINT probes[] = {{2, 2}, {30, 50}, {150, 100}, {280, 200}};
    std::vector<std::uint32_t> look;
    for (const POINT p : probes) look.push_back(SurfacePixel(RecordOf(skin.WindowIndex).FrameSurface, p.x, p.y));

    // Posted, so the message arrives through the queue rather than from a real size change.
    PostMessageA(host, row.message, row.wParam, row.lParam);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(host));
    RECT placed{};
    GetWindowRect(host, &placed);
    EXPECT_EQ(placed.right - placed.left, 289);
    EXPECT_EQ(placed.bottom - placed.top, 206);
    const WindowRecord& record = RecordOf(skin.WindowIndex);
    EXPECT_EQ(skin.WindowSize.Width, 289);
    EXPECT_EQ(skin.WindowSize.Height, 206);
    EXPECT_EQ(bitmapSize(record.BackgroundSurface), std::make_pair(289L, 206L));
    EXPECT_EQ(bitmapSize(record.PresentSurface), std::make_pair(289L, 206L));
    for (std::size_t i = 0; i < look.size(); ++i) {
      EXPECT_EQ(SurfacePixel(record.FrameSurface, probes[i].x, probes[i].y), look[i]) << "probe " << i;
    }

    // A real size change afterwards draws the controls as before.
    SetWindowPos(host, nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(skin.WindowSize.Width, 300);
    // (30, 50) lies on the button, so an unchanged pixel shows the button was drawn again after
    // the resize.
    EXPECT_EQ(SurfacePixel(RecordOf(skin.WindowIndex).FrameSurface, 30, 50), look[1]);
  }
}

