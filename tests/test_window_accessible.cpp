// The accessibility face of a skinned window: what a screen reader finds through
// AccessibleObjectFromWindow, the posted default action, and an object outliving its window.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/accessible_client.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"
#include "ui/window/window_accessible.h"

namespace {

class WindowAccessibleTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    // The apartment is per test; TearDown uninitialises only when this call succeeded, which
    // includes S_FALSE when COM was already initialised on the thread.
    com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override {
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  // EXPECT_NE only records a failure and still returns null, so callers follow with ASSERT_NE; a
  // pointer that is returned holds a reference the test must Release.
  static IAccessible* ObjectOf(HWND window) {
    IAccessible* object = AccessibleOf(window);
    EXPECT_NE(object, nullptr);
    return object;
  }

  HRESULT com_ = E_FAIL;
};

// The child id the object of `skin`'s window gives `control`: its place in the control table.
long ChildIdOf(const SkinWindow& skin, const SkinControl& control) {
  // FindControl gives the control's place in the window's table, and AccessibleChildId turns that
  // place into the id the object reports.
  return AccessibleChildId(skin.WindowIndex, FindControl(skin.WindowIndex, control.GetId()));
}

// A skinned window with a repair button and a label below it.
struct RepairWindow {
  // The members are built in declaration order, so host and skin exist before the constructor body
  // runs, and the skin is created before the controls join the window; destruction runs in
  // reverse, label first and host last.
  RepairWindow() {
    skin.Create(host, {.ThemeColour = 0x00804020});
    repair.Create(host, "一键定位", 20, 60, 90, 30);
    label.Create(host, "说明", 20, 110, 150, 20);
  }
  // The child id the window's object gives `control`.
  long ChildOf(const SkinControl& control) const { return ChildIdOf(skin, control); }

  TestHostWindow host;
  SkinWindow skin;
  SkinButton repair;
  SkinLabel label;
};

}  // namespace

TEST_F(WindowAccessibleTest, ListsTheControlsWithNamesRolesStatesAndPlaces) {
  TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX, 60, 70);
  SkinWindow skin;
  skin.Create(host, {.ThemeColour = 0x00804020});
  SetWindowTextA(host, "主窗口");
  SkinButton repair;
  repair.Create(host, "一键定位", 20, 60, 90, 30);
  SkinButton save;
  // The ampersand marks S as the access key: the spoken name is "Save" and the shortcut is Alt+S.
  save.Create(host, "&Save", 120, 60, 60, 30);
  save.TipText(std::string("保存设置"));
  SkinLabel label;
  label.Create(host, "状态：正常", 20, 110, 150, 20);
  SkinButton hidden;
  // Created hidden, yet it still counts among the children and keeps its id.
  hidden.Create(host, "隐藏", 20, 140, 60, 30, {.Visible = 0});
  SkinButton off;
  off.Create(host, "停用", 100, 140, 60, 30);
  off.Disabled(1);

  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);

  long count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  // Close and minimise, the icon, and the five controls, the hidden one among them.
  EXPECT_EQ(count, 8);

  RECT client{};
  // The expected screen positions are the control's offsets added to this window rectangle: 20 and
  // 60 from its left and top.
  GetWindowRect(host, &client);
  const ChildInfo button = FindChild(object, L"一键定位");
  ASSERT_NE(button.Id, 0);
  EXPECT_EQ(button.Role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(button.Screen.left, client.left + 20);
  EXPECT_EQ(button.Screen.top, client.top + 60);
  EXPECT_EQ(button.Screen.right - button.Screen.left, 90);
  EXPECT_EQ(button.Screen.bottom - button.Screen.top, 30);
  EXPECT_TRUE(button.State & STATE_SYSTEM_FOCUSABLE);
  EXPECT_FALSE(button.State & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE));

  const ChildInfo saveInfo = FindChild(object, L"Save");
  ASSERT_NE(saveInfo.Id, 0) << "the access-key mark is not spoken";
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accKeyboardShortcut(Child(saveInfo.Id), out); }), L"Alt+S");
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accDescription(Child(saveInfo.Id), out); }), L"保存设置");
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accDefaultAction(Child(saveInfo.Id), out); }), L"按下");

  const ChildInfo labelInfo = FindChild(object, L"状态：正常");
  ASSERT_NE(labelInfo.Id, 0);
  EXPECT_EQ(labelInfo.Role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_FALSE(labelInfo.State & STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accDefaultAction(Child(labelInfo.Id), out); }), L"<none>");

  EXPECT_TRUE(FindChild(object, L"停用").State & STATE_SYSTEM_UNAVAILABLE);
  const ChildInfo hiddenInfo = FindChild(object, L"隐藏");
  EXPECT_EQ(hiddenInfo.Id, ChildIdOf(skin, hidden)) << "a hidden control keeps its place in the list";
  EXPECT_TRUE(hiddenInfo.State & STATE_SYSTEM_INVISIBLE);
  EXPECT_FALSE(hiddenInfo.State & STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(FindChild(object, L"关闭").Role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_NE(FindChild(object, L"最小化").Id, 0);
  // The icon carries the window's title; the window itself too.
  EXPECT_EQ(FindChild(object, L"主窗口").Role, ROLE_SYSTEM_GRAPHIC);
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accName(Child(CHILDID_SELF), out); }), L"主窗口");

  // Hit test and navigation agree with the list.
  VARIANT hit;
  // A point five pixels inside the button hits the button's own child id.
  EXPECT_EQ(object->accHitTest(button.Screen.left + 5, button.Screen.top + 5, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, button.Id);
  VARIANT next;
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(button.Id), &next), S_OK);
  EXPECT_EQ(next.lVal, saveInfo.Id);
  // NEXT from the last child has nowhere to go and returns S_FALSE.
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(count), &next), S_FALSE);
  // A null out-pointer gives E_POINTER; a valid pointer with an id past the last child gives
  // E_INVALIDARG.
  EXPECT_EQ(object->get_accName(Child(count + 1), nullptr), E_POINTER);
  BSTR none = nullptr;
  EXPECT_EQ(object->get_accName(Child(count + 1), &none), E_INVALIDARG);

  // The focus the window reports follows the focus control.
  SetFocus(host);
  // Gives the host keyboard focus, then makes Save the skin's focus control; the object must then
  // report Save as focused.
  skin.SetFocusControl(save.GetId());
  VARIANT focus;
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, saveInfo.Id);
  EXPECT_TRUE(FindChild(object, L"Save").State & STATE_SYSTEM_FOCUSED);

  object->Release();
}

TEST_F(WindowAccessibleTest, DefaultActionClicksFromTheMessageLoop) {
  RepairWindow window;
  auto& [host, skin, repair, label] = window;
  int clicks = 0;
  int clickedId = 0;
  skin.SetOnClick([&](HWND, int id, HostedControl*, int) {
    ++clicks;
    clickedId = id;
  });

  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);
  const long id = FindChild(object, L"一键定位").Id;
  ASSERT_NE(id, 0);
  // Clears the messages left over from creation, so the count after the next pump reflects only
  // the posted click.
  PumpMessages();
  EXPECT_EQ(object->accDoDefaultAction(Child(id)), S_OK);
  EXPECT_EQ(clicks, 0) << "the click is posted, not run inside the client's call";
  PumpMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickedId, repair.GetId());

  // A label has no default action.
  EXPECT_EQ(object->accDoDefaultAction(Child(FindChild(object, L"说明").Id)), DISP_E_MEMBERNOTFOUND);
  repair.Disabled(1);
  // The request is accepted while the button is disabled, but the posted click is dropped when it
  // runs.
  EXPECT_EQ(object->accDoDefaultAction(Child(id)), S_OK);
  PumpMessages();
  EXPECT_EQ(clicks, 1) << "a disabled button is not clicked";
  object->Release();
}

TEST_F(WindowAccessibleTest, AnObjectOutlivingItsWindowFailsCleanly) {
  // Host and skin are held in unique_ptr so the test can end each one's life at a point it chooses
  // while the object lives on.
  auto host = std::make_unique<TestHostWindow>();
  auto skin = std::make_unique<SkinWindow>();
  skin->Create(*host, {.ThemeColour = 0x00804020});
  SkinButton button;
  button.Create(*host, "确定", 20, 60, 90, 30);
  IAccessible* object = ObjectOf(*host);
  ASSERT_NE(object, nullptr);
  IAccessible* again = ObjectOf(*host);
  // Asking twice gives the same object with one more reference, which is released at once.
  EXPECT_EQ(again, object) << "one object per window";
  if (again) again->Release();

  // Once the window is gone, every call fails with CO_E_OBJNOTCONNECTED and leaves its out-values
  // untouched: name stays null.
  host->Destroy();
  long count = -1;
  EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(Child(1), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(object->accDoDefaultAction(Child(1)), CO_E_OBJNOTCONNECTED);
  VARIANT hit;
  EXPECT_EQ(object->accHitTest(100, 100, &hit), CO_E_OBJNOTCONNECTED);
  skin.reset();
  EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  // A count of 0 shows that only the test's reference was left: the window released its own when
  // it went.
  EXPECT_EQ(object->Release(), 0u) << "the window's reference went with it";
}

// The window's record names the object only while the window holds it: a control that
// changes while the window is undone (here from the hook of another control that goes)
// must not reach an object the window has let go of, which may be gone already.
TEST_F(WindowAccessibleTest, TheRecordLetsGoOfTheObjectWhenTheWindowIsUndone) {
  RepairWindow w;
  IAccessible* object = ObjectOf(w.host);
  ASSERT_NE(object, nullptr);
  const WindowRecord* record = FindRecord(w.skin.WindowIndex);
  ASSERT_NE(record, nullptr);
  // While the window holds the object, its record points at the change sink.
  EXPECT_NE(record->AccessibleChanges, nullptr);
  object->Release();  // the window's reference is the last one

  bool hookRan = false;
  const AccessibleChangeSink* named = nullptr;
  // The hook on the label's WM_DESTROY runs while Detach tears the window down, and disabling the
  // other button from inside it would raise a state change through whatever the record still
  // names.
  w.label.EventTable.emplace_back(WM_DESTROY, [&](int windowIndex, int, WPARAM, LPARAM, int) {
    hookRan = true;
    if (const WindowRecord* still = FindRecord(windowIndex)) named = still->AccessibleChanges;
    w.repair.Disabled(1);
  });
  w.skin.Detach(w.host);
  EXPECT_TRUE(hookRan);
  // When the hook ran, the record no longer named a sink, or the record was already gone.
  EXPECT_EQ(named, nullptr);
}

TEST_F(WindowAccessibleTest, RaisesEventsForFocusStatesNamesAndVisibility) {
  // The recorder is hooked before the window exists, so every event the window raises can be
  // taken.
  WinEventRecorder events;
  ASSERT_TRUE(events.Hooked());
  RepairWindow window;
  auto& [host, skin, first, label] = window;
  SkinButton second;
  second.Create(host, "&Save", 120, 60, 60, 30);
  // Foreground and keyboard focus let the host handle Tab; pumping settles the events of creation.
  SetForegroundWindow(host);
  SetFocus(host);
  PumpMessages();

  // Tab moves the focus: the control that gets it is reported, before any client asked.
  const long firstChild = window.ChildOf(first);
  const long secondChild = window.ChildOf(second);
  // Take empties the recorder, so the next Take holds only what followed.
  events.Take(host);
  SendMessageA(host, WM_KEYDOWN, VK_TAB, 0);
  SendMessageA(host, WM_KEYUP, VK_TAB, 0);
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_FOCUS, host, OBJID_CLIENT, firstChild})));
  SendMessageA(host, WM_KEYDOWN, VK_TAB, 0);
  SendMessageA(host, WM_KEYUP, VK_TAB, 0);
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_FOCUS, host, OBJID_CLIENT, secondChild})));
  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);
  VARIANT focus;
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, secondChild) << "the reported focus and the object agree";

  // With a client holding the object: states, names and the list itself.
  events.Take(host);
  const RECT b = {20, 60, 110, 90};
  // A move five pixels inside the first button's rectangle {20, 60, 110, 90} makes it hot, which
  // counts as a state change.
  SendMessageA(host, WM_MOUSEMOVE, 0, MAKELPARAM(b.left + 5, b.top + 5));
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, firstChild})))
      << "hover";
  first.Disabled(1);
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, firstChild})))
      << "disabled";
  label.Text(std::string("已修复"));
  const long labelChild = window.ChildOf(label);
  // The label's new text raises exactly one event: a name change for its child id.
  EXPECT_EQ((events.Take(host)), (std::vector<WinEvent>{{EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, labelChild}}));
  second.Caption(std::string("&Save all"));
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, secondChild})));

  // The window's own title is reported as a name change of CHILDID_SELF.
  SetWindowTextA(host, "新标题");
  EXPECT_TRUE(Contains(events.Take(host), (WinEvent{EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, CHILDID_SELF})));

  // Hiding and showing keep every child id: the events name the control itself, and the
  // list's order stands.
  first.Visible(0);
  EXPECT_EQ(events.Take(host), (std::vector<WinEvent>{{EVENT_OBJECT_HIDE, host, OBJID_CLIENT, firstChild}}));
  EXPECT_EQ(window.ChildOf(label), labelChild);
  EXPECT_TRUE(FindChild(object, L"一键定位").State & STATE_SYSTEM_INVISIBLE);
  first.Visible(1);
  EXPECT_EQ(events.Take(host), (std::vector<WinEvent>{{EVENT_OBJECT_SHOW, host, OBJID_CLIENT, firstChild}}));
  // A control that goes renumbers those after it: the list is read again.
  label.Destroy();
  // Destroying the label shifts the later ids, so the object reports a reorder of the whole list
  // rather than a hide under an id that now names another control.
  std::vector<WinEvent> removed = events.Take(host);
  EXPECT_TRUE(Contains(removed, (WinEvent{EVENT_OBJECT_REORDER, host, OBJID_CLIENT, CHILDID_SELF})));
  EXPECT_FALSE(Contains(removed, (WinEvent{EVENT_OBJECT_HIDE, host, OBJID_CLIENT, labelChild})))
      << "the id now names the next control";
  // A second Take right away must be empty: no stray or repeated events.
  EXPECT_TRUE(events.Take(host).empty()) << "nothing changed, nothing reported";
  object->Release();
}


TEST_F(WindowAccessibleTest, ADisabledWindowReadsUnavailableAndTakesNoPress) {
  WinEventRecorder events;
  ASSERT_TRUE(events.Hooked());
  RepairWindow window;
  auto& [host, skin, repair, label] = window;
  int clicks = 0;
  skin.SetOnClick([&](HWND, int, HostedControl*, int) { ++clicks; });
  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);
  const long child = window.ChildOf(repair);
  // Reads a child's state bits; the VARIANT's lVal holds them.
  auto stateOf = [&](long id) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Child(id), &state), S_OK);
    return state.lVal;
  };
  ASSERT_FALSE(stateOf(child) & STATE_SYSTEM_UNAVAILABLE);

  // A press asked for before the window was disabled is not carried out after.
  events.Take(host);
  // The press is accepted and posted while the window is still enabled.
  EXPECT_EQ(object->accDoDefaultAction(Child(child)), S_OK);
  // Disabling the window must drop the posted press and report state changes for both the window
  // and its children.
  EnableWindow(host, FALSE);
  PumpMessages();
  EXPECT_EQ(clicks, 0);
  std::vector<WinEvent> disabled = events.Take(host);
  EXPECT_TRUE(Contains(disabled, (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, CHILDID_SELF})));
  EXPECT_TRUE(Contains(disabled, (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, child})));
  EXPECT_TRUE(stateOf(CHILDID_SELF) & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(stateOf(child) & STATE_SYSTEM_UNAVAILABLE);
  // The first caption button, the close button, also reads as unavailable while its window is
  // disabled.
  EXPECT_TRUE(stateOf(window.ChildOf(*skin.CaptionButtons.at(0))) & STATE_SYSTEM_UNAVAILABLE) << "the close button";
  // While the window is disabled, a new press is refused outright instead of being posted.
  EXPECT_TRUE(FAILED(object->accDoDefaultAction(Child(child))));
  PumpMessages();
  EXPECT_EQ(clicks, 0);

  EnableWindow(host, TRUE);
  std::vector<WinEvent> enabled = events.Take(host);
  EXPECT_TRUE(Contains(enabled, (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, CHILDID_SELF})));
  EXPECT_TRUE(Contains(enabled, (WinEvent{EVENT_OBJECT_STATECHANGE, host, OBJID_CLIENT, child})));
  EXPECT_FALSE(stateOf(child) & STATE_SYSTEM_UNAVAILABLE);
  // Re-enabling restores both the state and the press.
  EXPECT_EQ(object->accDoDefaultAction(Child(child)), S_OK);
  PumpMessages();
  EXPECT_EQ(clicks, 1);
  object->Release();
}

TEST_F(WindowAccessibleTest, NavigatesBetweenControlsByPlaceAndOrderAndFromTheClientAreaToItsParent) {
  RepairWindow window;
  auto& [host, skin, repair, label] = window;
  SkinButton right;
  // Sits on the same row as the repair button, to its right; the hidden button lies below the
  // label.
  right.Create(host, "右", 120, 60, 60, 30);
  SkinButton hidden;
  hidden.Create(host, "隐藏", 20, 140, 60, 30, {.Visible = 0});
  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);
  // A To of 0 marks a case that must return S_FALSE with an empty VARIANT.
  const long none = 0;
  struct Case {
    const char* Name;
    long From;
    long Direction;
    long To;  // none: S_FALSE
  };
  // Spatial directions follow the controls' places: repair at (20, 60), right at (120, 60), label
  // at (20, 110). Up from repair reaches the caption's icon, hidden controls are skipped, and the
  // first child has id 1.
  const Case cases[] = {
      {"right of the repair button", window.ChildOf(repair), NAVDIR_RIGHT, window.ChildOf(right)},
      {"left of the right button", window.ChildOf(right), NAVDIR_LEFT, window.ChildOf(repair)},
      {"below the repair button", window.ChildOf(repair), NAVDIR_DOWN, window.ChildOf(label)},
      {"below the right button", window.ChildOf(right), NAVDIR_DOWN, window.ChildOf(label)},
      {"above the label", window.ChildOf(label), NAVDIR_UP, window.ChildOf(repair)},
      {"above the repair button", window.ChildOf(repair), NAVDIR_UP, window.ChildOf(skin.IconControl)},
      {"below the label: the hidden one is skipped", window.ChildOf(label), NAVDIR_DOWN, none},
      {"left of the label", window.ChildOf(label), NAVDIR_LEFT, none},
      {"next after the repair button", window.ChildOf(repair), NAVDIR_NEXT, window.ChildOf(label)},
      {"previous before the label", window.ChildOf(label), NAVDIR_PREVIOUS, window.ChildOf(repair)},
      {"next after the right button: the hidden one is skipped", window.ChildOf(right), NAVDIR_NEXT, none},
      {"first child", CHILDID_SELF, NAVDIR_FIRSTCHILD, 1},
      {"last child: the hidden one is skipped", CHILDID_SELF, NAVDIR_LASTCHILD, window.ChildOf(right)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    VARIANT end;
    const HRESULT hr = object->accNavigate(c.Direction, Child(c.From), &end);
    if (c.To == none) {
      EXPECT_EQ(hr, S_FALSE);
      EXPECT_EQ(end.vt, VT_EMPTY);
    } else {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(end.vt, VT_I4);
      EXPECT_EQ(end.lVal, c.To);
    }
  }
  // The client area's own neighbours are the window's other parts: the window's standard
  // object tells them as objects, or there is none.
  for (long direction : {NAVDIR_NEXT, NAVDIR_PREVIOUS, NAVDIR_UP, NAVDIR_DOWN, NAVDIR_LEFT, NAVDIR_RIGHT}) {
    SCOPED_TRACE("direction " + std::to_string(direction));
    VARIANT end;
    const HRESULT hr = object->accNavigate(direction, Child(CHILDID_SELF), &end);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << std::hex << hr;
    if (hr == S_OK) {
      EXPECT_EQ(end.vt, VT_DISPATCH);
    } else {
      EXPECT_EQ(end.vt, VT_EMPTY);
    }
    // Releases any object returned by the navigation.
    VariantClear(&end);
  }
  object->Release();
}

// A reader learns of child ids from events it may receive late: an id keeps naming its
// control while the control lives and names no other one after it went.
TEST_F(WindowAccessibleTest, AChildIdNamesItsControlForItsWholeLifeAndNoOtherAfterIt) {
  RepairWindow window;
  auto& [host, skin, repair, label] = window;
  // Held in a unique_ptr so it can be destroyed mid-test, after a press has been posted for it.
  auto extra = std::make_unique<SkinButton>();
  extra->Create(host, "其他", 120, 60, 60, 30);
  IAccessible* object = ObjectOf(host);
  ASSERT_NE(object, nullptr);
  auto name = [&](long child) { return Text([&](BSTR* out) { return object->get_accName(Child(child), out); }); };
  const long repairChild = window.ChildOf(repair);
  const long labelChild = window.ChildOf(label);
  const long extraChild = window.ChildOf(*extra);
  const int repairId = repair.GetId();

  repair.Destroy();
  EXPECT_EQ(window.ChildOf(label), labelChild) << "a removal changes no other child's id";
  EXPECT_EQ(name(labelChild), L"说明");
  BSTR none = nullptr;
  // The id of the destroyed control now names nothing, so it gives E_INVALIDARG rather than the
  // name of another control.
  EXPECT_EQ(object->get_accName(Child(repairChild), &none), E_INVALIDARG) << "the id of a control that went";
  EXPECT_EQ(object->accDoDefaultAction(Child(repairChild)), E_INVALIDARG);
  SkinButton newcomer;
  newcomer.Create(host, "新", 20, 140, 60, 30);
  // Control ids are reused, but child ids are not: a reader's stale id can never reach the
  // newcomer.
  EXPECT_EQ(newcomer.GetId(), repairId) << "the newcomer has the control id that went";
  EXPECT_NE(window.ChildOf(newcomer), repairChild) << "but not its child id";

  // A press posted for a control that goes, and whose id a newcomer takes, before the
  // press runs presses nothing.
  std::vector<HostedControl*> clicked;
  skin.SetOnClick([&](HWND, int, HostedControl* control, int) { clicked.push_back(control); });
  PumpMessages();
  // The press for the extra button is posted here and runs only at the next pump.
  EXPECT_EQ(object->accDoDefaultAction(Child(extraChild)), S_OK);
  const int extraId = extra->GetId();
  // The extra button goes and a new one takes its control id before the posted press runs.
  extra.reset();
  SkinButton late;
  late.Create(host, "后", 120, 60, 60, 30);
  EXPECT_EQ(late.GetId(), extraId);
  PumpMessages();
  // The stale press reached neither the new button nor any other control.
  EXPECT_TRUE(clicked.empty());
  object->Release();
}

