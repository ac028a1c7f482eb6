// The built program read by a UI Automation client in another process, as test tools and
// screen readers built on IUIAutomation read it: the windows' elements with their names,
// control types and places, the focus-changed event Tab raises, and the message box while
// it holds the main window. The client reaches the program's accessible objects through the
// system's proxy, so what it reads is what that proxy maps from them.
//
// Runs under a Wine with a UI Automation client (CTest runs it under Wine 10). Its elements
// answer their name, control type and place, their children and the focus-changed event,
// and nothing else: every state property (IsEnabled, IsKeyboardFocusable, HasKeyboardFocus,
// GetCurrentPropertyValue), every pattern and the runtime id answer E_NOTIMPL, and
// GetFocusedElement gives the desktop. The state the program sets is read from the object
// the proxy maps, and the focus from the event.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/accessible_client.h"
#include "tests/support/automation_client.h"
#include "tests/support/program_process.h"

namespace {

constexpr DWORD kWaitLimit = kProgramWaitLimit;
constexpr wchar_t kRepairName[] = L"一键定位";

// A COM pointer of the client, released with it.
template <typename Interface>
class Ref {
 public:
  Ref() = default;
  ~Ref() { Reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Interface* operator->() const { return object_; }
  Interface* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  Interface** Out() {
    Reset();
    return &object_;
  }
  void Reset() {
    if (object_) std::exchange(object_, nullptr)->Release();
  }

 private:
  Interface* object_ = nullptr;
};

std::wstring Take(BSTR text) {
  if (!text) return L"<none>";
  std::wstring result(text, SysStringLen(text));
  SysFreeString(text);
  return result;
}

std::wstring NameOf(uia::Element* element) {
  BSTR name = nullptr;
  if (FAILED(element->get_CurrentName(&name))) return L"<failed>";
  return Take(name);
}

int ControlTypeOf(uia::Element* element) {
  uia::ControlTypeId type = 0;
  return SUCCEEDED(element->get_CurrentControlType(&type)) ? type : -1;
}

struct ElementInfo {
  std::wstring Name;
  int ControlType;
  RECT Place;
};

// The element's children as the client's tree lists them.
std::vector<ElementInfo> ChildrenOf(uia::Automation* automation, uia::Element* element) {
  std::vector<ElementInfo> children;
  Ref<IUnknown> all;
  Ref<uia::ElementArray> found;
  if (FAILED(automation->CreateTrueCondition(all.Out())) ||
      FAILED(element->FindAll(uia::kScopeChildren, all.Get(), found.Out())) || !found) {
    return children;
  }
  int count = 0;
  found->get_Length(&count);
  for (int i = 0; i < count; ++i) {
    Ref<uia::Element> child;
    if (FAILED(found->GetElement(i, child.Out())) || !child) continue;
    RECT place{};
    child->get_CurrentBoundingRectangle(&place);
    children.push_back({NameOf(child.Get()), ControlTypeOf(child.Get()), place});
  }
  return children;
}

std::vector<ElementInfo> OfType(const std::vector<ElementInfo>& elements, int controlType) {
  std::vector<ElementInfo> found;
  for (const ElementInfo& e : elements) {
    if (e.ControlType == controlType) found.push_back(e);
  }
  return found;
}

// Whether the accessible object the client's proxy reads for `window` has the state
// "unavailable".
bool ReadsUnavailable(HWND window) {
  IAccessible* object = AccessibleOf(window);
  if (!object) return false;
  VARIANT state;
  VariantInit(&state);
  const bool unavailable = SUCCEEDED(object->get_accState(Child(CHILDID_SELF), &state)) && state.vt == VT_I4 &&
                           (state.lVal & STATE_SYSTEM_UNAVAILABLE) != 0;
  object->Release();
  return unavailable;
}

const ElementInfo* Named(const std::vector<ElementInfo>& elements, const std::wstring& name) {
  for (const ElementInfo& e : elements) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

// Records the names of the elements the client hears take the focus. UI Automation calls it
// from a thread of its own.
class FocusListener : public uia::FocusChangedEventHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, uia::kIidFocusChangedEventHandler)) {
      *object = static_cast<uia::FocusChangedEventHandler*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(uia::Element* sender) override {
    const std::wstring name = sender ? NameOf(sender) : L"<no sender>";
    const std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back(name);
    return S_OK;
  }
  std::vector<std::wstring> Heard() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }
  long Count(const std::wstring& name) {
    long count = 0;
    for (const std::wstring& heard : Heard()) count += heard == name;
    return count;
  }

 private:
  std::atomic<ULONG> references_{1};
  std::mutex mutex_;
  std::vector<std::wstring> heard_;
};

// UTF-8, for failure messages.
std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(size > 0 ? size : 0, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

std::string Names(const std::vector<ElementInfo>& elements) {
  std::string names;
  for (const ElementInfo& e : elements) names.append(1, '"').append(Narrow(e.Name)).append("\" ");
  return names;
}

class AutomationClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // The client's calls and its events come on threads of the multithreaded apartment.
    com_ = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_TRUE(SUCCEEDED(com_));
    const HRESULT created = CoCreateInstance(uia::kClsidAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                             uia::kIidAutomation, reinterpret_cast<void**>(automation_.Out()));
    ASSERT_EQ(created, S_OK) << "no UI Automation client in this Wine";

    ASSERT_TRUE(StartProgram(&process_, &main_));
    ASSERT_EQ(automation_->ElementFromHandle(main_, window_.Out()), S_OK);
    ASSERT_TRUE(window_);
  }

  void TearDown() override {
    if (automation_) automation_->RemoveAllEventHandlers();
    window_.Reset();
    automation_.Reset();
    if (process_.hProcess) {
      if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, kWaitLimit) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end when its window was closed";
        TerminateProcess(process_.hProcess, 3);
        WaitForSingleObject(process_.hProcess, 10000);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  // The box "提示：" that opened and disabled the main window, or null.
  HWND AwaitMessageBox() const {
    HWND box = nullptr;
    WaitUntil([&] {
      return (box = FindProcessWindow(process_.dwProcessId, "Ko_SkinHost", "提示：")) != nullptr &&
             !IsWindowEnabled(main_);
    });
    return box && !IsWindowEnabled(main_) ? box : nullptr;
  }

  HRESULT com_ = E_FAIL;
  Ref<uia::Automation> automation_;
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
  Ref<uia::Element> window_;
};

}  // namespace

TEST_F(AutomationClientTest, ReadsTheMainWindowsControlsByNameTypeAndPlace) {
  EXPECT_EQ(NameOf(window_.Get()), L"Morvane");
  EXPECT_EQ(ControlTypeOf(window_.Get()), uia::kWindowType);

  const std::vector<ElementInfo> children = ChildrenOf(automation_.Get(), window_.Get());
  struct Row {
    const wchar_t* name;
    int controlType;
    const char* what;
  };
  const Row rows[] = {
      {L"关闭", uia::kButtonType, "close caption button"},
      {L"最小化", uia::kButtonType, "minimise caption button"},
      {L"换肤", uia::kButtonType, "skin caption button"},
      {kRepairName, uia::kButtonType, "repair button"},
      {L"一秒解决问题 让问题不再是问题 程序不再更新。", uia::kTextType, "label, read by its text"},
      {L"Morvane", uia::kImageType, "window icon, named by the title"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ElementInfo* found = Named(children, row.name);
    ASSERT_NE(found, nullptr) << "no element named " << Narrow(row.name) << " among " << Names(children);
    EXPECT_EQ(found->ControlType, row.controlType);
  }

  // The repair button, where the window shows it: (17, 32), 256 x 136 of its client area.
  POINT origin{17, 32};
  ClientToScreen(main_, &origin);
  const ElementInfo* repair = Named(children, kRepairName);
  ASSERT_NE(repair, nullptr);
  const RECT& place = repair->Place;
  EXPECT_TRUE(place.left == origin.x && place.top == origin.y && place.right - place.left == 256 &&
              place.bottom - place.top == 136)
      << "(" << place.left << ", " << place.top << ") " << place.right - place.left << " x "
      << place.bottom - place.top << " instead of (" << origin.x << ", " << origin.y << ") 256 x 136";
}

TEST_F(AutomationClientTest, TabRaisesOneFocusChangedEventForTheRepairButton) {
  FocusListener listener;
  ASSERT_EQ(automation_->AddFocusChangedEventHandler(nullptr, &listener), S_OK);
  PostKey(main_, VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return listener.Count(kRepairName) > 0; }))
      << "heard " << listener.Heard().size() << " focus change(s), none for the repair button";
  Sleep(500);  // a second event for the same move would have come by now
  EXPECT_EQ(listener.Count(kRepairName), 1);
  EXPECT_EQ(automation_->RemoveFocusChangedEventHandler(&listener), S_OK);
}

TEST_F(AutomationClientTest, ReadsTheMessageBoxAsADialogWhileTheMainWindowReadsDisabled) {
  // Tab gives the repair button the focus, Space presses it; the box tells the outcome.
  PostKey(main_, VK_TAB);
  PostKey(main_, VK_SPACE);
  const HWND box = AwaitMessageBox();
  ASSERT_NE(box, nullptr) << "no message box \"提示：\" that disables the main window";

  Ref<uia::Element> boxElement;
  ASSERT_EQ(automation_->ElementFromHandle(box, boxElement.Out()), S_OK);
  ASSERT_TRUE(boxElement);
  EXPECT_EQ(NameOf(boxElement.Get()), L"提示：");
  EXPECT_EQ(ControlTypeOf(boxElement.Get()), uia::kWindowType);
  const std::vector<ElementInfo> boxChildren = ChildrenOf(automation_.Get(), boxElement.Get());
  const ElementInfo* confirm = Named(boxChildren, L"确认");
  ASSERT_NE(confirm, nullptr) << "the box lists no button 确认";
  EXPECT_EQ(confirm->ControlType, uia::kButtonType);
  const std::vector<ElementInfo> texts = OfType(boxChildren, uia::kTextType);
  ASSERT_EQ(texts.size(), 1u) << "the box shows one message";
  // One of the repair's outcomes: not found, failed ("抱歉.…") or repaired.
  EXPECT_TRUE(texts[0].Name.starts_with(L"抱歉.") || texts[0].Name.starts_with(L"定位问题已经修复."))
      << "the message tells no outcome of the repair";

  // Under the box the client still reads the main window and its controls. The state the
  // program sets there reaches the client as the proxy's source has it: the window object
  // reads unavailable. Wine 10's client answers no state property (E_NOTIMPL); where a
  // client answers IsEnabled, it must read FALSE too.
  EXPECT_EQ(NameOf(window_.Get()), L"Morvane");
  const std::vector<ElementInfo> children = ChildrenOf(automation_.Get(), window_.Get());
  EXPECT_NE(Named(children, L"关闭"), nullptr);
  EXPECT_TRUE(ReadsUnavailable(main_)) << "the main window reads available under its box";
  BOOL enabled = TRUE;
  if (SUCCEEDED(window_->get_CurrentIsEnabled(&enabled))) {
    EXPECT_FALSE(enabled);
  }

  // Enter confirms the box; the main window reads available again.
  PostKey(box, VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }));
  EXPECT_FALSE(ReadsUnavailable(main_));
  if (SUCCEEDED(window_->get_CurrentIsEnabled(&enabled))) {
    EXPECT_TRUE(enabled);
  }
}
