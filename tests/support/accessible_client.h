// Reading skinned windows as a screen reader does: through AccessibleObjectFromWindow and
// the IAccessible calls, and by listening to the events windows raise.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <ostream>
#include <string>
#include <vector>

// Spelled out: the import libraries' IID symbols differ between toolchains.
inline constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The client area's object of `window`; null when the window gives none.
IAccessible* AccessibleOf(HWND window);

VARIANT Child(long id);

// A BSTR property as a wide string; "<none>" when the call gave no string.
template <typename Getter>
std::wstring Text(Getter getter) {
  BSTR text = nullptr;
  getter(&text);
  if (!text) return L"<none>";
  std::wstring result(text, SysStringLen(text));
  SysFreeString(text);
  return result;
}

struct ChildInfo {
  long Id = 0;
  std::wstring Name;
  long Role = 0;
  long State = 0;
  RECT Screen{};
};

// Every child as the object lists it, in order.
std::vector<ChildInfo> ListChildren(IAccessible* object);
// The child named `name`; Id 0 when there is none.
ChildInfo FindChild(IAccessible* object, const std::wstring& name);
// The role of the object itself; 0 when the call fails.
long RoleOf(IAccessible* object);

struct WinEvent {
  DWORD Event;
  HWND Window;
  LONG Object;
  LONG Child;
  bool operator==(const WinEvent&) const = default;
};
void PrintTo(const WinEvent& e, std::ostream* os);

// The events raised by windows of process `processId` (0: every process), as a screen
// reader hears them: the hook is out of context, the events arrive through this thread's
// message queue. One recorder at a time.
class WinEventRecorder {
 public:
  explicit WinEventRecorder(DWORD processId = GetCurrentProcessId());
  ~WinEventRecorder();
  WinEventRecorder(const WinEventRecorder&) = delete;
  WinEventRecorder& operator=(const WinEventRecorder&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  // The events of `window` (its client area and the window itself) that arrived since the
  // last call, after running the message queue.
  std::vector<WinEvent> Take(HWND window);
  // Runs the message queue until an event `event` of any window arrives or `limit`
  // milliseconds pass; the window it came for, or null.
  HWND AwaitEvent(DWORD event, DWORD limit);
  // Runs the message queue until the event `wanted` arrives or `limit` milliseconds pass;
  // true when it came. Take still gives it.
  bool AwaitEvent(const WinEvent& wanted, DWORD limit);

 private:
  static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD);
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<WinEvent> events_;
};

bool Contains(const std::vector<WinEvent>& events, const WinEvent& wanted);
