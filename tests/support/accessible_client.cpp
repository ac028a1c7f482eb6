/*
 * Helpers for reading windows through IAccessible and for recording WinEvents. ListChildren gets
 * the children from AccessibleChildren and keeps only the entries that come back as VT_I4 child
 * ids. For each id it asks for the name, role, state and screen rectangle, and FindChild and
 * RoleOf build on the same calls. WinEventRecorder installs an out-of-context hook whose static
 * callback appends to the recorder that CurrentRecorder points at. Events arrive only while this
 * thread pumps messages, so Take and both AwaitEvent calls run RunQueue before they read events_.
 */
#include "tests/support/accessible_client.h"

namespace {

// Record gets no user pointer, so the constructor sets this and the destructor clears it. A second
// recorder takes over every event, and destroying either one stops recording for both.
WinEventRecorder* CurrentRecorder = nullptr;

void RunQueue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

IAccessible* AccessibleOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::vector<ChildInfo> ListChildren(IAccessible* object) {
  std::vector<ChildInfo> children;
  long count = 0;
  if (FAILED(object->get_accChildCount(&count)) || count <= 0) return children;
  // As a reader lists them: the ids come from the object, they are not places.
  std::vector<VARIANT> listed(static_cast<std::size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(object, 0, count, listed.data(), &obtained))) return children;
  for (long at = 0; at < obtained; ++at) {
    // Entries that are not plain ids, such as a VT_DISPATCH child with its own object, are cleared
    // to release what they hold, and then skipped.
    if (listed[at].vt != VT_I4) {
      VariantClear(&listed[at]);
      continue;
    }
    const long id = listed[at].lVal;
    ChildInfo info;
    info.Id = id;
    info.Name = Text([&](BSTR* out) { return object->get_accName(Child(id), out); });
    VARIANT v;
    if (SUCCEEDED(object->get_accRole(Child(id), &v))) info.Role = v.lVal;
    if (SUCCEEDED(object->get_accState(Child(id), &v))) info.State = v.lVal;
    long x = 0, y = 0, w = 0, h = 0;
    object->accLocation(&x, &y, &w, &h, Child(id));
    info.Screen = {x, y, x + w, y + h};
    children.push_back(info);
  }
  return children;
}

ChildInfo FindChild(IAccessible* object, const std::wstring& name) {
  for (const ChildInfo& info : ListChildren(object)) {
    if (info.Name == name) return info;
  }
  return {};
}

long RoleOf(IAccessible* object) {
  VARIANT role;
  if (FAILED(object->get_accRole(Child(CHILDID_SELF), &role)) || role.vt != VT_I4) return 0;
  return role.lVal;
}

void PrintTo(const WinEvent& e, std::ostream* os) {
  *os << "{0x" << std::hex << e.Event << std::dec << ", " << e.Object << ", child " << e.Child << "}";
}

WinEventRecorder::WinEventRecorder(DWORD processId) {
  CurrentRecorder = this;
  // With WINEVENT_OUTOFCONTEXT and no module, Record runs on this thread when the queued
  // notifications are dispatched.
  hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, processId, 0, WINEVENT_OUTOFCONTEXT);
}

WinEventRecorder::~WinEventRecorder() {
  if (hook_) UnhookWinEvent(hook_);
  CurrentRecorder = nullptr;
}

void CALLBACK WinEventRecorder::Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                       DWORD) {
  if (CurrentRecorder) CurrentRecorder->events_.push_back({event, window, object, child});
}

std::vector<WinEvent> WinEventRecorder::Take(HWND window) {
  RunQueue();
  std::vector<WinEvent> taken;
  for (const WinEvent& e : events_) {
    if (e.Window == window && (e.Object == OBJID_CLIENT || e.Object == OBJID_WINDOW)) taken.push_back(e);
  }
  events_.clear();
  return taken;
}

HWND WinEventRecorder::AwaitEvent(DWORD event, DWORD limit) {
  // Polls in 10 ms steps. With limit 25 the events are checked at 0, 10, 20 and 30, and the call
  // gives up at 30. events_ is never cleared here, so an event that arrived before the call also
  // counts.
  for (DWORD waited = 0;; waited += 10) {
    RunQueue();
    for (const WinEvent& e : events_) {
      if (e.Event == event) return e.Window;
    }
    if (waited >= limit) return nullptr;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool WinEventRecorder::AwaitEvent(const WinEvent& wanted, DWORD limit) {
  for (DWORD waited = 0;; waited += 10) {
    RunQueue();
    if (Contains(events_, wanted)) return true;
    if (waited >= limit) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool Contains(const std::vector<WinEvent>& events, const WinEvent& wanted) {
  for (const WinEvent& e : events) {
    if (e == wanted) return true;
  }
  return false;
}
