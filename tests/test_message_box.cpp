// The skinned message box, driven from inside its own modal loop: a thread timer started by
// the box's created routine runs the test's actions once the box is shown and focused.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/message_box/message_box.h"
#include "app/message_box/message_box_objects.h"
#include "app/message_box/message_box_routines.h"
#include "res/resource_ids.h"
#include "tests/support/accessible_client.h"
#include "tests/support/graphics_recorder.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/text_codec.h"
#include "ui/model/window_model.h"
#include "ui/render/text_drawing.h"

namespace {

// Counts the USER handles this process holds. The leak test compares this count before and after
// fifty boxes, so only growth matters, not the figure itself.
int UserObjectCount() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); }

// EnumThreadWindows callback. The LPARAM carries the address of an int that goes up once per
// window, and returning TRUE keeps the enumeration going over every window of the thread.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}
// Top-level windows of this thread (boxes, tooltips): Wine reports no USER object count.
int ThreadWindowCount() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// What runs inside the box's loop, and what the created routine saw.
struct BoxRun {
  // The actions to run inside the box's modal loop. RunActions moves them out and empties this
  // field, so they run at most once.
  std::function<void(HWND box)> Act;
  // Box and the created size are filled by the Created routine that RunBox installs, before the
  // timer that runs Act can fire.
  HWND Box = nullptr;
  int CreatedWidth = 0;
  int CreatedHeight = 0;
};
// A timer procedure gets no user data, so RunActions finds its work through this pointer. RunBox
// sets it for the span of SkinMessageBox and clears it once the box returns.
BoxRun* CurrentRun = nullptr;

void CALLBACK RunActions(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer repeats until killed, so it is killed before anything else.
  KillTimer(nullptr, id);
  if (!CurrentRun || !CurrentRun->Act) return;
  // The action is moved out and the field emptied before the call. If the action pumps messages
  // itself, for example through a nested SkinMessageBox, a late tick then finds nothing to run.
  const auto act = std::move(CurrentRun->Act);
  CurrentRun->Act = nullptr;
  act(CurrentRun->Box);
}

// Options come by value: any Created routine the caller set is replaced on this copy only. The new
// routine records the box's handle and created size and arms a zero-delay timer, so the actions
// run from inside SkinMessageBox's own loop. The box's result code is returned.
int RunBox(HWND owner, const std::string& text, MessageBoxOptions options, BoxRun& run) {
  CurrentRun = &run;
  // Capturing run by reference is sound here because the routine is used only while SkinMessageBox
  // runs, and run outlives that call.
  options.Created = [&run](HWND box, int width, int height) {
    run.Box = box;
    run.CreatedWidth = width;
    run.CreatedHeight = height;
    // With a null window the timer belongs to the thread and its id is chosen by the system. It
    // fires when the box's loop fetches messages, so after Created has returned.
    SetTimer(nullptr, 0, 0, RunActions);
  };
  const int result = SkinMessageBox(owner, text, options);
  // Cleared so that a stray tick after the box has returned finds no run to act on.
  CurrentRun = nullptr;
  return result;
}

// For tests that need only the actions: Box and the created sizes keep their defaults until
// Created fills them.
int RunBox(HWND owner, const std::string& text, const MessageBoxOptions& options,
           std::function<void(HWND)> act) {
  BoxRun run{std::move(act)};
  return RunBox(owner, text, options, run);
}

// A key pressed on the box from inside its loop. The box's buttons take keys only while one
// of them has the focus; a window of another process that takes the keyboard focus from the
// box meanwhile clears it under Wine. The key therefore goes to the box at once, with the
// focus on button 1 as the box opened with it.
void PressKey(HWND box, WPARAM key) {
  // The focus is put back only when no control holds it and button 1 was placed (its id is not 0).
  // A box without buttons gets the key as it is.
  if (MessageBoxSkin->FocusControl == 0 && MessageBoxButton1->GetId() != 0) {
    MessageBoxSkin->SetFocusControl(MessageBoxButton1->GetId());
  }
  // Sent, not posted, so the key is handled before PressKey returns and the test's checks after it
  // see the result.
  SendMessageA(box, WM_KEYDOWN, key, 0);
}

// The press and release are posted at the centre of bounds, truncated to whole pixels; bounds X
// 155 and Width 70 give x 190. Posting lets the box's loop handle them in order after the actions
// return.
void ClickAt(HWND box, const RectF& bounds) {
  const int x = static_cast<int>(bounds.X + bounds.Width / 2);
  const int y = static_cast<int>(bounds.Y + bounds.Height / 2);
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(box, WM_LBUTTONUP, 0, at);
}

// The first caption button is taken as the close button. at() throws when the skin has none, so
// the test fails instead of reading past the end.
void ClickCaptionClose(HWND box) { ClickAt(box, MessageBoxSkin->CaptionButtons.at(0)->GetBounds()); }

// The placed buttons, left to right.
std::vector<SkinButton*> PlacedButtons() {
  // Button 3, 2, 1 is left-to-right order because button 1 sits at the right edge. A button whose
  // id is 0 was not placed by the button set and is skipped, so a two-button set yields {Button2,
  // Button1}.
  std::vector<SkinButton*> placed;
  for (SkinButton* button : {MessageBoxButton3.get(), MessageBoxButton2.get(), MessageBoxButton1.get()}) {
    if (button->GetId() != 0) placed.push_back(button);
  }
  return placed;
}

// What the box's window saw as it went, recorded by a procedure put over the box's own.
struct BoxEnd {
  // The defaults count as failures until the watch sees the box's end. PropertyLeft starts true,
  // so a box that never reaches WM_NCDESTROY fails the property check.
  bool Destroyed = false;
  bool OwnerEnabled = false;  // as WM_DESTROY arrived
  bool PropertyLeft = true;   // "msg_wnd" still there as WM_NCDESTROY arrived
};
// WatchBoxEnd is a window procedure without user data, so it reaches the record and the box's
// previous procedure through these two globals.
BoxEnd* WatchedEnd = nullptr;
WNDPROC WatchedNext = nullptr;

LRESULT CALLBACK WatchBoxEnd(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message, recorded or not, is passed on to the procedure the box had before, so the box
  // behaves as it would unwatched.
  const WNDPROC next = WatchedNext;
  if (WatchedEnd && message == WM_DESTROY) {
    WatchedEnd->Destroyed = true;
    // The owner's state is read at WM_DESTROY. True means the owner was enabled again before the
    // box's window began to go, which the OwnerEnabledFirst cases require.
    WatchedEnd->OwnerEnabled = IsWindowEnabled(GetWindow(box, GW_OWNER)) != FALSE;
  }
  // WM_NCDESTROY is the last message a window receives, so a "msg_wnd" property still present here
  // was never removed by the box.
  if (WatchedEnd && message == WM_NCDESTROY) WatchedEnd->PropertyLeft = GetPropA(box, "msg_wnd") != nullptr;
  return CallWindowProcA(next, box, message, wParam, lParam);
}

void WatchEnd(HWND box, BoxEnd& end) {
  WatchedEnd = &end;
  // SetWindowLongPtrA returns the previous procedure, which is saved for chaining. The watch goes
  // on from inside the loop, so creation messages reached the box's own procedure directly.
  WatchedNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchBoxEnd)));
}

// The dialog events of this process as they are raised: an in-context hook runs inside
// NotifyWinEvent, so it sees whether the window still existed then. (Events that reach a
// hook out of context are delivered later, when a box that closed may be gone.)
struct RaisedEvent {
  // One record per dialog event. WindowExisted is the IsWindow result taken while the hook ran.
  DWORD Event;
  HWND Window;
  bool WindowExisted;
};

class DialogEventRecorder {
 public:
  DialogEventRecorder() {
    // Current is set before the hook is installed, so Record always has a recorder to write to.
    // The destructor clears Current unconditionally, so one recorder is meant to live at a time.
    Current = this;
    // The range holds only the dialog start and end events. An in-context hook needs the module
    // holding the callback, here the test executable, and it is limited to this process, all of
    // its threads.
    hook_ = SetWinEventHook(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGEND, GetModuleHandleA(nullptr), Record,
                            GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
  }
  ~DialogEventRecorder() {
    // hook_ stays null when SetWinEventHook failed. Hooked reports this, and tests assert it
    // before trusting the events.
    if (hook_) UnhookWinEvent(hook_);
    Current = nullptr;
  }
  DialogEventRecorder(const DialogEventRecorder&) = delete;
  DialogEventRecorder& operator=(const DialogEventRecorder&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  // The events `event` raised for `window` so far; each tells whether the window existed.
  std::vector<bool> Of(DWORD event, HWND window) const {
    // An empty result means no such event was raised. {true} means exactly one, raised while the
    // window still existed.
    std::vector<bool> existed;
    for (const RaisedEvent& e : raised_) {
      if (e.Event == event && e.Window == window) existed.push_back(e.WindowExisted);
    }
    return existed;
  }

 private:
  static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // Only events about the window itself (OBJID_WINDOW with CHILDID_SELF) are kept. IsWindow runs
    // here, inside the raising call, so it tells whether the window existed at that moment.
    if (Current && object == OBJID_WINDOW && child == CHILDID_SELF) {
      Current->raised_.push_back({event, window, IsWindow(window) != FALSE});
    }
  }
  // Static because the hook callback receives no pointer to its recorder.
  inline static DialogEventRecorder* Current = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<RaisedEvent> raised_;
};

// Kinds received by RecordBeep, in order. Cleared in SetUp and again per case where a test checks
// them.
std::vector<std::uint32_t> BeepsHeard;
// Has MessageBeep's signature so it can be assigned to MessageBoxBeepCall. It records the kind and
// reports success without sounding.
BOOL WINAPI RecordBeep(UINT kind) {
  BeepsHeard.push_back(kind);
  return TRUE;
}

class MessageBoxTest : public testing::Test {
 protected:
  // The box's skin, label and three buttons are globals created once and kept across tests. Each
  // is made only when missing, so tests inspect the same objects the box uses. The beep routine is
  // swapped here and restored in TearDown.
  void SetUp() override {
    EnsureEngineStarted();
    if (!MessageBoxSkin) MessageBoxSkin = std::make_unique<SkinWindow>();
    if (!MessageBoxLabel) MessageBoxLabel = std::make_unique<SkinLabel>();
    if (!MessageBoxButton1) MessageBoxButton1 = std::make_unique<SkinButton>();
    if (!MessageBoxButton2) MessageBoxButton2 = std::make_unique<SkinButton>();
    if (!MessageBoxButton3) MessageBoxButton3 = std::make_unique<SkinButton>();
    BeepsHeard.clear();
    MessageBoxBeepCall = RecordBeep;
  }
  void TearDown() override { MessageBoxBeepCall = MessageBeep; }
};

TEST_F(MessageBoxTest, ButtonSetsShowTheirCaptionsLeftToRightAndReturnTheirCodes) {
  // Set is the ButtonSet option. Codes are the tags of the placed buttons, parsed as decimal, in
  // the same order as Captions. Set 7 places no button.
  struct Case {
    int Set;
    std::vector<std::string> Captions;  // left to right
    std::vector<int> Codes;
  };
  const Case cases[] = {
      {0, {"确认"}, {0}},
      {1, {"确认", "取消"}, {0, 1}},
      {2, {"忽略", "重试", "放弃"}, {4, 3, 2}},
      {3, {"是", "否", "取消"}, {5, 6, 1}},
      {4, {"是", "否"}, {5, 6}},
      {5, {"重试", "取消"}, {3, 1}},
      {7, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button set " + std::to_string(c.Set));
    TestHostWindow owner;
    std::vector<std::string> captions;
    std::vector<int> codes;
    const int result = RunBox(owner, "text", {.ButtonSet = c.Set}, [&](HWND box) {
      RECT rect;
      GetWindowRect(box, &rect);
      const int width = rect.right - rect.left;
      const int height = rect.bottom - rect.top;
      const std::vector<SkinButton*> placed = PlacedButtons();
      for (std::size_t i = 0; i < placed.size(); ++i) {
        captions.push_back(placed[i]->Caption());
        codes.push_back(std::stoi(placed[i]->Tag()));
        // Button 1 at the right edge, the others 75 pixels further left each.
        const RectF bounds = placed[i]->GetBounds();
        // n counts from the right, so the rightmost button has n 1. For a 320-wide box with three
        // buttons the lefts are 87, 162 and 237.
        const int n = static_cast<int>(placed.size() - i);
        EXPECT_EQ(bounds.X, width - 83 - 75 * (n - 1));
        EXPECT_EQ(bounds.Y, height - 36);
        EXPECT_EQ(bounds.Width, 70);
        EXPECT_EQ(bounds.Height, 24);
      }
      if (placed.empty()) ClickCaptionClose(box);  // nothing takes Enter or Escape
      else PressKey(box, VK_RETURN);
    });
    EXPECT_EQ(captions, c.Captions);
    EXPECT_EQ(codes, c.Codes);
    EXPECT_EQ(result, c.Codes.empty() ? 1 : c.Codes.back()) << "Enter clicks button 1, the rightmost";

    // Button 2 is second from the right, so its code is the one before last; for set 2 that is 3.
    if (c.Codes.size() >= 2) {
      const int clicked = RunBox(owner, "text", {.ButtonSet = c.Set}, [](HWND box) {
        ClickAt(box, MessageBoxButton2->GetBounds());
      });
      EXPECT_EQ(clicked, c.Codes[c.Codes.size() - 2]) << "a click on button 2";
    }
  }
}

// The box takes the largest DPI the program draws at, and no larger one, and is confirmed
// there: its buttons' rounded outlines then lie far beyond what it shows while it closes.
TEST_F(MessageBoxTest, ABoxAtTheLargestDpiTakenIsConfirmedWithEnter) {
  TestHostWindow owner;
  int dpiTaken = 0;
  const int result = RunBox(owner, "text", {.ButtonSet = 4}, [&](HWND box) {
    // Mimics WM_DPICHANGED: both words of wParam carry the new DPI, and lParam points at a
    // rectangle scaled from the current size by MulDiv. A 320-wide box going from 96 to 192 DPI is
    // offered 640.
    const auto sendDpi = [box](int dpi) {
      RECT rect{};
      GetWindowRect(box, &rect);
      const int from = RecordOf(WindowIndexOf(box)).Dpi;
      RECT suggested{rect.left, rect.top, rect.left + MulDiv(rect.right - rect.left, dpi, from),
                     rect.top + MulDiv(rect.bottom - rect.top, dpi, from)};
      SendMessageA(box, WM_DPICHANGED_MESSAGE, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };
    // One step beyond the drawable range must leave the record at kDesignDpi, the DPI this box
    // holds before any change is accepted.
    sendDpi(kMostDrawableDpi + 1);
    EXPECT_EQ(RecordOf(WindowIndexOf(box)).Dpi, kDesignDpi) << "a DPI beyond the range";
    sendDpi(kMostDrawableDpi);
    // Read inside the loop, because the box's record is gone once it closes.
    dpiTaken = RecordOf(WindowIndexOf(box)).Dpi;
    PressKey(box, VK_RETURN);
  });
  EXPECT_EQ(dpiTaken, kMostDrawableDpi);
  EXPECT_EQ(result, 6) << "Enter clicks button 1, the rightmost";
}

TEST_F(MessageBoxTest, ResizedBoxMovesItsButtonsToTheBottomRightKeepingTheirSize) {
  TestHostWindow owner;
  RunBox(owner, "text", {.ButtonSet = 2}, [](HWND box) {
    // MoveWindow sends the size change before it returns, even without a repaint, so the buttons'
    // bounds can be checked at once.
    MoveWindow(box, 100, 100, 400, 200, FALSE);
    const std::vector<SkinButton*> placed = PlacedButtons();  // left to right
    ASSERT_EQ(placed.size(), 3u);
    // After a resize the expected layout is the right edge less 85 with lefts 80 apart: 155, 235
    // and 315 for a 400-wide box.
    const float lefts[] = {400 - 245, 400 - 165, 400 - 85};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(placed[i]->GetBounds().X, lefts[i]);
      EXPECT_EQ(placed[i]->GetBounds().Y, 200 - 36);
      EXPECT_EQ(placed[i]->GetBounds().Width, 70);
      EXPECT_EQ(placed[i]->GetBounds().Height, 24);
    }
    PressKey(box, VK_RETURN);
  });
}

TEST_F(MessageBoxTest, BoxWindowCarriesCaptionIconKindClassAndOwnerIcon) {
  struct Case {
    std::optional<std::string> Caption;
    std::optional<int> IconKind;
    std::optional<int> Beep;
    std::string ShownCaption;
    int LabelLeft;
    std::vector<std::uint32_t> Beeps;
  };
  // Per these cases, an icon kind beeps that kind when Beep is absent or 1, and Beep 0 keeps it
  // silent; no icon means no beep. The label starts at 85 beside an icon and at 30 without one.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "提示：", 30, {}},
      {"出错了", 16, std::nullopt, "出错了", 85, {16}},
      {std::nullopt, 64, 0, "提示：", 85, {}},
      {std::nullopt, 128, 1, "提示：", 85, {128}},
  };
  HICON ownerIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));  // IDI_INFORMATION
  for (const Case& c : cases) {
    SCOPED_TRACE("icon kind " + std::to_string(c.IconKind.value_or(0)));
    BeepsHeard.clear();
    TestHostWindow owner;
    // The owner gets a small icon so the box can be seen to show the same one.
    SendMessageA(owner, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ownerIcon));
    RunBox(owner, "short", {.Caption = c.Caption, .IconKind = c.IconKind, .Beep = c.Beep}, [&](HWND box) {
      char text[64] = {};
      GetWindowTextA(box, text, sizeof text);
      EXPECT_EQ(std::string(text), c.ShownCaption);
      char className[64] = {};
      GetClassNameA(box, className, sizeof className);
      EXPECT_STREQ(className, "Ko_SkinHost");
      // The "msg_wnd" property carries the icon kind as its value, 0 when no kind was given.
      EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetPropA(box, "msg_wnd")), c.IconKind.value_or(0));
      EXPECT_TRUE(GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
      EXPECT_EQ(GetWindow(box, GW_OWNER), owner.Handle());
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(box, WM_GETICON, ICON_SMALL, 0)), ownerIcon);
      // A short line: the text area is 4 pixels lower, beside the icon or from the margin.
      EXPECT_EQ(MessageBoxLabel->GetBounds().X, c.LabelLeft);
      EXPECT_EQ(MessageBoxLabel->GetBounds().Y, 47);
      EXPECT_EQ(MessageBoxLabel->Text(), "short");
      // FocusControl holds the control index that FindControl gives for button 1's id, not the id
      // itself.
      EXPECT_EQ(MessageBoxSkin->FocusControl, FindControl(MessageBoxSkin->WindowIndex, MessageBoxButton1->GetId()));
      PressKey(box, VK_ESCAPE);
    });
    // Checked after the box has closed, since the beep is recorded while the box opens.
    EXPECT_EQ(BeepsHeard, c.Beeps);
  }
}

TEST_F(MessageBoxTest, LongTextWidensAndHeightensTheBoxAroundTheScreenCentre) {
  struct Case {
    const char* Name;
    std::string Text;
    int IconKind;
    bool Wider;
    bool Taller;
  };
  const std::string longLine =
      "修复完成：链接器已经指向集成开发环境目录下的 VC98linker\\Bin\\link.exe，请重新静态编译";
  const Case cases[] = {
      {"short line", "操作成功", 64, false, false},
      {"long line with icon", longLine, 64, true, false},
      {"long line without icon", longLine, 0, true, false},
      {"many lines", "第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行\r\n第六行", 16, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestHostWindow owner;
    BoxRun run;
    run.Act = [&](HWND box) {
      RectF measured = MakeRectF(0, 0, 0, 0);
      ASSERT_TRUE(MeasureText(RecordOf(MessageBoxSkin->WindowIndex).FrameSurface.Graphics,
                              AnsiToWide(c.Text, CP_ACP), DefaultFont, nullptr, MakeRectF(0, 0, 0, 0), measured));
      // The horizontal room kept beside the text is 120 with an icon and 60 without. Text wider
      // than 320 less that room widens the box to the text plus the room; text 250 wide with an
      // icon gives a 370-wide box.
      const int across = c.IconKind ? 120 : 60;
      EXPECT_EQ(measured.Width > 320 - across, c.Wider);
      EXPECT_EQ(measured.Height > 50, c.Taller);
      const int width = c.Wider ? static_cast<int>(measured.Width + across) : 320;
      // Text taller than 50 makes the box its height plus 100; otherwise the box is 150 high.
      const int height = c.Taller ? static_cast<int>(measured.Height + 100) : 150;
      RECT rect;
      GetWindowRect(box, &rect);
      EXPECT_EQ(rect.right - rect.left, width);
      EXPECT_EQ(rect.bottom - rect.top, height);
      // Centred on the primary screen, with the same integer halving as the expected values.
      EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
      EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
      EXPECT_EQ(run.CreatedWidth, width);
      EXPECT_EQ(run.CreatedHeight, height);
      const RectF label = MessageBoxLabel->GetBounds();
      EXPECT_EQ(label.Width, c.Wider ? static_cast<int>(measured.Width + 10) : 320 - across);
      EXPECT_EQ(label.Height, c.Taller ? static_cast<int>(measured.Height + 5) : 50);
      // The label sits at 47 for text under 30 pixels high and at 43 otherwise.
      EXPECT_EQ(label.Y, measured.Height < 30 ? 47 : 43);
      PressKey(box, VK_RETURN);
    };
    // Beep 0 keeps the cases silent. With the default button set, Enter returns 0.
    EXPECT_EQ(RunBox(owner, c.Text, {.IconKind = c.IconKind, .Beep = 0}, run), 0);
  }
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileOpenAndEnabledAgainOnEveryWayOut) {
  struct Case {
    const char* Name;
    std::function<void(HWND box, HWND owner)> Act;
    int Result;
    bool OwnerSurvives;
    bool QuitPosted;
    bool OwnerEnabledFirst;  // the owner takes input again before the box's window goes
  };
  // Every way out that is not button 1 returns 1. The cases without OwnerEnabledFirst end through
  // a DestroyWindow call from outside the box, where the owner's state at WM_DESTROY is not
  // required.
  const Case cases[] = {
      {"Enter", [](HWND box, HWND) { PressKey(box, VK_RETURN); }, 0, true, false, true},
      {"click on button 1", [](HWND box, HWND) { ClickAt(box, MessageBoxButton1->GetBounds()); }, 0, true, false,
       true},
      {"Escape", [](HWND box, HWND) { PressKey(box, VK_ESCAPE); }, 1, true, false, true},
      {"caption close", [](HWND box, HWND) { ClickCaptionClose(box); }, 1, true, false, true},
      // Alt+F4, the taskbar's "Close window" and the system menu's "Close" all come as this.
      {"system close", [](HWND box, HWND) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, 1, true, false, true},
      {"box destroyed from elsewhere", [](HWND box, HWND) { DestroyWindow(box); }, 1, true, false, false},
      {"owner destroyed", [](HWND, HWND owner) { DestroyWindow(owner); }, 1, false, false, false},
      {"quit request", [](HWND, HWND) { PostQuitMessage(7); }, 1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A recorder per case, so Of sees only this case's events. It is destroyed, and unhooked, at
    // the end of the iteration.
    DialogEventRecorder dialogEvents;
    ASSERT_TRUE(dialogEvents.Hooked());
    TestHostWindow owner;
    HWND shown = nullptr;
    bool enabledWhileOpen = true;
    BoxEnd end;
    // An icon kind: its property is not zero, and can be seen to go.
    const int result = RunBox(owner, "text", {.IconKind = 64, .Beep = 0}, [&](HWND box) {
      shown = box;
      enabledWhileOpen = IsWindowEnabled(owner);
      WatchEnd(box, end);
      c.Act(box, owner);
    });
    // end goes out of scope with this iteration, so the pointer is cleared and nothing writes
    // through it later.
    WatchedEnd = nullptr;
    EXPECT_EQ(result, c.Result);
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_FALSE(IsWindow(shown)) << "the box is gone however it ended";
    EXPECT_TRUE(end.Destroyed);
    EXPECT_FALSE(end.PropertyLeft) << "the box removes its \"msg_wnd\" before it goes";
    if (c.OwnerEnabledFirst) {
      EXPECT_TRUE(end.OwnerEnabled) << "the owner was still disabled as the box went";
    }
    // Exactly one dialog end event, raised while the box's window still existed.
    EXPECT_EQ(dialogEvents.Of(EVENT_SYSTEM_DIALOGEND, shown), std::vector<bool>{true})
        << "one end of the dialog, told while its window still existed";
    EXPECT_FALSE(MessageBoxSkin->IsAttachedTo(shown));
    // The box's record must be gone from the window table, whichever way the box ended.
    EXPECT_TRUE(WindowTable.empty());
    EXPECT_EQ(IsWindow(owner) != FALSE, c.OwnerSurvives);
    if (c.OwnerSurvives) {
      EXPECT_TRUE(IsWindowEnabled(owner));
    }
    MSG quit{};
    // WM_QUIT is removed here. Left pending, it would end the next box at once, as the quit
    // request case shows.
    const bool quitPending = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(quitPending, c.QuitPosted);
    if (quitPending) {
      EXPECT_EQ(quit.wParam, 7u) << "the exit code goes on";
    }

    // The next box works as the first did.
    TestHostWindow nextOwner;
    // A fresh owner and button set 4: Enter must return 6, so nothing from the ended box lingers.
    EXPECT_EQ(RunBox(nextOwner, "next", {.ButtonSet = 4}, [](HWND box) { PressKey(box, VK_RETURN); }), 6);
    EXPECT_TRUE(IsWindowEnabled(nextOwner));
  }
}

TEST_F(MessageBoxTest, SecondBoxWhileOneIsOpenIsRefusedAndLeavesTheFirstIntact) {
  TestHostWindow owner;
  int second = -1;
  bool secondCreated = false;
  const int result = RunBox(owner, "first", {.ButtonSet = 2}, [&](HWND box) {
    // Should it be shown after all, Escape closes it so that the test goes on.
    second = SkinMessageBox(owner, "second", {.ButtonSet = 4, .Created = [&](HWND secondBox, int, int) {
                                                secondCreated = true;
                                                PressKey(secondBox, VK_ESCAPE);
                                              }});
    // The label, buttons and skin are shared globals, so these checks show that the refused
    // request left them describing the first box.
    EXPECT_EQ(MessageBoxLabel->Text(), "first");
    EXPECT_EQ(MessageBoxButton1->Caption(), "放弃");
    EXPECT_TRUE(MessageBoxSkin->IsAttachedTo(box));
    EXPECT_FALSE(IsWindowEnabled(owner));
    PressKey(box, VK_RETURN);
  });
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(secondCreated);
  // Button 1 of set 2 answers with 2.
  EXPECT_EQ(result, 2) << "the first box still answers with its own button 1";
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, WithoutOwnerTheBoxKeepsItsOwnLook) {
  HWND shown = nullptr;
  // Without an owner the box falls back to theme colour 0xFF8800, no picture, frame style 5 and
  // label tag "0".
  const int result = RunBox(nullptr, "text", {}, [&](HWND box) {
    shown = box;
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    EXPECT_EQ(MessageBoxSkin->ThemeColour, 0xFF8800u);
    EXPECT_EQ(MessageBoxSkin->BackgroundImage.GetHandle(), nullptr);
    EXPECT_EQ(MessageBoxSkin->FrameStyle, 5);
    EXPECT_EQ(MessageBoxLabel->Tag(), "0");
    PressKey(box, VK_RETURN);
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(shown));
}

// A pixel of the box's background surface, unpremultiplied, as 0x00RRGGBB plus alpha.
struct Colour {
  // Red, Green and Blue are 0–255 values already divided back from the premultiplied pixel.
  int Alpha, Red, Green, Blue;
};
Colour BackgroundColourAt(int x, int y) {
  const std::uint32_t pixel = SurfacePixel(RecordOf(MessageBoxSkin->WindowIndex).BackgroundSurface, x, y);
  const int alpha = static_cast<int>(pixel >> 24);
  auto channel = [&](int shift) {
    // Each channel is divided back by alpha. With alpha 170, a stored red of 113 gives 113*255/170
    // = 169. A fully transparent pixel gives zeros rather than dividing by zero.
    return alpha ? static_cast<int>(((pixel >> shift) & 0xFF) * 255 / alpha) : 0;
  };
  return {alpha, channel(16), channel(8), channel(0)};
}

TEST_F(MessageBoxTest, BoxTakesOverItsOwnersPictureAndThemeColour) {
  const auto picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG);
  struct Case {
    const char* Name;
    bool Skinned;
    bool WithPicture;
    std::uint32_t Colour;
    int FrameStyle;
    int BoxFrameStyle;
  };
  const Case cases[] = {
      {"picture and colour", true, true, 0x336699, 0, 0},
      {"colour without picture", true, false, 0x2040C0, 3, 3},
      {"not skinned", false, false, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestHostWindow owner;
    SkinWindow ownerSkin;
    if (c.Skinned) {
      SkinOptions options{.ThemeColour = c.Colour, .LayerAlpha = 150, .StretchPicture = 1,
                          .FrameStyle = c.FrameStyle};
      if (c.WithPicture) options.Picture = picture;
      ownerSkin.Create(owner, options);
    }
    GpImage* ownerPicture = ownerSkin.BackgroundImage.GetHandle();
    // The owner's colour as its skin decided it (a picture's own colour wins at attach time).
    const std::uint32_t boxColour = c.Skinned ? ownerSkin.ThemeColour : 0xFF8800u;
    RunBox(owner, "text", {}, [&](HWND box) {
      const GdipImage& image = MessageBoxSkin->BackgroundImage;
      if (c.WithPicture) {
        EXPECT_NE(image.GetHandle(), ownerPicture) << "the box draws its own copy";
        EXPECT_EQ(image.Width(), 317);
        EXPECT_EQ(image.Height(), 230);
      } else {
        EXPECT_EQ(image.GetHandle(), nullptr);
        // Plain theme colour at the box's opacity under the faint top of the panel.
        const Colour top = BackgroundColourAt(160, 5);
        // At (160, 5) the alpha is expected near 170 whatever the owner's LayerAlpha.
        EXPECT_NEAR(top.Alpha, 170, 3);
        // boxColour is read with red in the low byte. So 0x2040C0 means red 0xC0, green 0x40 and
        // blue 0x20.
        EXPECT_NEAR(top.Red, static_cast<int>(boxColour & 0xFF), 8);
        EXPECT_NEAR(top.Green, static_cast<int>((boxColour >> 8) & 0xFF), 8);
        EXPECT_NEAR(top.Blue, static_cast<int>((boxColour >> 16) & 0xFF), 8);
      }
      EXPECT_EQ(MessageBoxSkin->ThemeColour, boxColour);
      EXPECT_EQ(MessageBoxSkin->FrameStyle, c.BoxFrameStyle);
      PressKey(box, VK_RETURN);
    });
    // MessageBoxBackdrop held the box's copy of the picture. It must be empty once the box has
    // closed.
    EXPECT_EQ(MessageBoxBackdrop.GetHandle(), nullptr) << "the closed box's skin disposed of the copy";
    if (c.WithPicture) {
      EXPECT_EQ(ownerSkin.BackgroundImage.Width(), 317) << "the owner's picture is untouched";
    }
  }
}

// The preference source is a plain function pointer, so the setting reaches it through this
// global. The source is cleared after each case.
DisplayPreferences GivenToTheBox;
DisplayPreferences GivenBoxPreferences() { return GivenToTheBox; }

// Opaque means 255: with transparency off or in high contrast every client pixel the box
// gives the screen is 255, as it first shows, at a repaint and at a button's new look,
// whether or not it took its owner's picture.
TEST_F(MessageBoxTest, AnOpaqueBoxPresentsEveryClientPixelAt255) {
  const auto picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG);
  struct Setting {
    const char* Name;
    DisplayPreferences Preferences;
  };
  const Setting settings[] = {
      {"transparency off", {.Transparency = false}},
      {"high contrast", {.HighContrast = true, .Colours = {.Window = RGB(250, 250, 205)}}},
  };
  for (const Setting& setting : settings) {
    for (const bool withPicture : {true, false}) {
      SCOPED_TRACE(std::string(setting.Name) + (withPicture ? ", the owner's picture" : ", no picture"));
      GivenToTheBox = setting.Preferences;
      SetDisplayPreferencesSource(GivenBoxPreferences);
      TestHostWindow owner;
      SkinWindow ownerSkin;
      SkinOptions options{.ThemeColour = 0x336699, .LayerAlpha = 150, .StretchPicture = 1};
      if (withPicture) options.Picture = picture;
      ownerSkin.Create(owner, options);
      GraphicsRecorder recorder;
      HWND shown = nullptr;
      int presents = 0;
      // The -2 start fails the check unless a present of the box has set it to 0.
      int translucent = -2;  // in the box's last present
      recorder.OnUpdate = [&](HDC source, SIZE size) {
        // Only presents from the box's own present surface count, so the owner's frames are
        // ignored. WindowIndex 0 means the box is not attached yet. A 5-pixel border is left out
        // of the count.
        if (MessageBoxSkin->WindowIndex == 0 || RecordOf(MessageBoxSkin->WindowIndex).PresentSurface.Dc != source) {
          return;
        }
        ++presents;
        translucent = TranslucentPixels(source, {5, 5, size.cx - 5, size.cy - 5});
      };
      // Each step needs at least one present of its own, with no translucent pixel. The counters
      // are reset so the next step is judged alone.
      const auto expectOpaque = [&](const char* path) {
        EXPECT_GT(presents, 0) << path << ": nothing presented";
        EXPECT_EQ(translucent, 0) << path;
        presents = 0;
        translucent = -2;
      };
      RunBox(owner, "text", {}, [&](HWND box) {
        shown = box;
        expectOpaque("first show");
        MessageBoxSkin->Repaint();
        expectOpaque("repaint");
        const RectF button = MessageBoxButton1->GetBounds();
        // Sent 5 pixels below the top of button 1, at its centre across, so the hover look is
        // drawn and presented before the next check.
        SendMessageA(box, WM_MOUSEMOVE, 0,
                     MAKELPARAM(static_cast<int>(button.X + button.Width / 2), static_cast<int>(button.Y + 5)));
        expectOpaque("a button's hover");
        PressKey(box, VK_RETURN);
      });
      EXPECT_NE(shown, nullptr);
      SetDisplayPreferencesSource(nullptr);
    }
  }
}

TEST_F(MessageBoxTest, PanelShowsTheIconOfTheKind) {
  struct Case {
    int IconKind;
    const char* Expected;  // the strongest channel inside the icon's circle, or "panel"
  };
  // Kind 999 is expected to draw red like kind 16. Kind 0 draws no icon, and the panel shows
  // through.
  const Case cases[] = {{16, "red"}, {64, "blue"}, {128, "green"}, {999, "red"}, {0, "panel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("icon kind " + std::to_string(c.IconKind));
    TestHostWindow owner;
    RunBox(owner, "text", {.IconKind = c.IconKind, .Beep = 0}, [&](HWND box) {
      // (38, 68) lies inside the icon's circle in the background surface.
      const Colour inCircle = BackgroundColourAt(38, 68);
      // Red must beat both other channels. Otherwise blue wins over green, and a tie between them
      // counts as green.
      const std::string strongest = inCircle.Red > inCircle.Green && inCircle.Red > inCircle.Blue ? "red"
                                    : inCircle.Blue > inCircle.Green                             ? "blue"
                                                                                                  : "green";
      if (std::string(c.Expected) == "panel") {
        EXPECT_GT(inCircle.Red, 200) << "the white panel over the blue theme";
        EXPECT_GT(inCircle.Green, 200);
      } else {
        EXPECT_GT(inCircle.Alpha, 240);
        EXPECT_EQ(strongest, c.Expected);
      }
      PressKey(box, VK_RETURN);
    });
  }
}

TEST_F(MessageBoxTest, ReadsAsADialogWithItsTextAndButtonsAndSaysWhenItOpensAndCloses) {
  // COM is needed for the accessible object. It is uninitialised only when this call succeeded,
  // which includes S_FALSE.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WinEventRecorder events;
  ASSERT_TRUE(events.Hooked());
  DialogEventRecorder dialogEvents;
  ASSERT_TRUE(dialogEvents.Hooked());
  TestHostWindow owner;
  HWND seen = nullptr;
  long role = 0;
  std::wstring name;
  std::vector<ChildInfo> children;
  std::vector<WinEvent> whileOpen;
  RunBox(owner, "修复完成。", {.ButtonSet = 1, .Caption = std::string("结果")}, [&](HWND box) {
    seen = box;
    whileOpen = events.Take(box);
    // When AccessibleOf returns null, role, name and children keep their empty values and the
    // checks below fail. The object is released after reading.
    if (IAccessible* object = AccessibleOf(box)) {
      role = RoleOf(object);
      name = Text([&](BSTR* out) { return object->get_accName(Child(CHILDID_SELF), out); });
      children = ListChildren(object);
      object->Release();
    }
    PressKey(box, VK_RETURN);
  });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(role, ROLE_SYSTEM_DIALOG);
  EXPECT_EQ(name, L"结果");
  auto roleOf = [&](const std::wstring& childName) {
    for (const ChildInfo& child : children) {
      if (child.Name == childName) return child.Role;
    }
    return 0L;
  };
  EXPECT_EQ(roleOf(L"修复完成。"), ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(roleOf(L"确认"), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(roleOf(L"取消"), ROLE_SYSTEM_PUSHBUTTON);
  // The caption's close button is also expected among the children, as a push button.
  EXPECT_EQ(roleOf(L"关闭"), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_TRUE(Contains(whileOpen, {EVENT_SYSTEM_DIALOGSTART, seen, OBJID_WINDOW, CHILDID_SELF}));
  EXPECT_EQ(dialogEvents.Of(EVENT_SYSTEM_DIALOGSTART, seen), std::vector<bool>{true});
  EXPECT_EQ(dialogEvents.Of(EVENT_SYSTEM_DIALOGEND, seen), std::vector<bool>{true})
      << "the end is told while the window still exists, so that a client can resolve it";
  // A box that ends before it was shown announced nothing, and says nothing of its end.
  HWND unseen = nullptr;
  // A box destroyed inside Created ends before it is shown. The recorder must then hold neither a
  // start nor an end for it.
  SkinMessageBox(owner, "x", {.Created = [&](HWND box, int, int) {
    unseen = box;
    DestroyWindow(box);
  }});
  EXPECT_TRUE(dialogEvents.Of(EVENT_SYSTEM_DIALOGSTART, unseen).empty());
  EXPECT_TRUE(dialogEvents.Of(EVENT_SYSTEM_DIALOGEND, unseen).empty());
  if (SUCCEEDED(com)) CoUninitialize();
}

TEST_F(MessageBoxTest, FiftyBoxesLeaveGdiAndUserObjectsWhereTheyWere) {
  TestHostWindow owner;
  SkinWindow ownerSkin;
  ownerSkin.Create(owner, {.Picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG), .LayerAlpha = 150});
  auto openAndClose = [&] {
    return RunBox(owner, "text", {.ButtonSet = 3, .IconKind = 64, .Beep = 0},
                  [](HWND box) { PressKey(box, VK_RETURN); });
  };
  // A first box absorbs allocations the system makes once, so the baseline below already includes
  // them.
  openAndClose();  // first-time allocations of the system
  const int gdi = GdiObjectCount();
  const int user = UserObjectCount();
  const int windows = ThreadWindowCount();
  // ASSERT stops at the first box that fails to return 1, the code for Enter on set 3.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(openAndClose(), 1);
  // The counts may fall below the baseline but must not rise above it.
  EXPECT_LE(GdiObjectCount(), gdi);
  EXPECT_LE(UserObjectCount(), user);
  EXPECT_LE(ThreadWindowCount(), windows);
}

}  // namespace
