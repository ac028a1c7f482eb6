#include "ui/window/window_accessible_object.h"

#include <oleacc.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ui/engine/text_codec.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/window_model.h"
#include "ui/window/accessible_children.h"
#include "ui/window/accessible_navigation.h"
#include "ui/window/accessible_snapshot.h"
#include "ui/window/input_routing.h"
#include "ui/window/skin_window.h"
#include "ui/window/window_accessible.h"

namespace {

// Spelled out: the import libraries' IID symbols differ between toolchains.
constexpr IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidEnumVariant = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr unsigned kGbk = 936;

// The default action of every control that can be clicked.
constexpr const char* kPressAction = "按下";

BSTR ToBstr(const std::string& gbk) {
  const std::wstring wide = AnsiToWide(gbk, kGbk);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// A text result: S_FALSE and no string for an empty text.
HRESULT TextResult(const std::string& gbk, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (gbk.empty()) return S_FALSE;
  *out = ToBstr(gbk);
  return *out ? S_OK : E_OUTOFMEMORY;
}

std::string WindowTitle(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string title(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const int copied = GetWindowTextA(window, title.data(), static_cast<int>(title.size()));
  title.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return title;
}

VARIANT ChildVariant(long child) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = child;
  return v;
}

// The IAccessible of one skinned window's client area.
// The object also enumerates its children: a child's id is not its place, so a client that
// lists the children (AccessibleChildren) asks the object for their ids instead of counting
// from 1.
class WindowAccessible final : public IAccessible, public IEnumVARIANT, public AccessibleConnection {
 public:
  WindowAccessible(HWND window, SkinWindow* skin) : Hwnd(window), Host(skin), Reported(Snapshot()) {}

  // The skin lets go of its object when it is undone (and so before its record goes): the
  // record stops naming the object, and every later call of a client fails with
  // CO_E_OBJNOTCONNECTED.
  void Disconnect() override {
    if (Host) {
      if (WindowRecord* record = FindRecord(Host->WindowIndex); record && record->AccessibleChanges == this) {
        record->AccessibleChanges = nullptr;
      }
    }
    Host = nullptr;
    Release();
  }

  IAccessible* Object() override { return this; }

  // Compares what a client reads now with the last snapshot and raises an event for every
  // difference. The events go out after the snapshot is renewed: a client's handler that
  // runs inside NotifyWinEvent reads the new state, and may even end the window.
  void ReportChanges() override {
    // Reading the title sends the window a message, whose end reports again: not nested.
    if (Reporting || !Skin()) return;
    Reporting = true;
    AccessibleSnapshot now = Snapshot();
    Reporting = false;
    const std::vector<AccessibleEvent> events = DiffAccessibleSnapshots(Reported, now);
    Reported = std::move(now);
    Raise(events);
  }

  // The window's title is its name and the icon's: both changed.
  void ReportTitleChange() override {
    SkinWindow* skin = Skin();
    if (!skin) return;
    std::vector<AccessibleEvent> events{{EVENT_OBJECT_NAMECHANGE, CHILDID_SELF}};
    const ResolvedControl iconControl = ::Resolve(skin->IconControl.Self());
    if (const long icon = AccessibleChildId(iconControl.WindowIndex, iconControl.ControlIndex); icon != 0) {
      events.push_back({EVENT_OBJECT_NAMECHANGE, icon});
    }
    Raise(events);
  }

  void Raise(const std::vector<AccessibleEvent>& events) {
    if (events.empty()) return;
    AddRef();
    Reporting = true;
    for (const AccessibleEvent& event : events) {
      if (!Skin()) break;
      NotifyWinEvent(event.Event, Hwnd, OBJID_CLIENT, event.Child);
    }
    Reporting = false;
    Release();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) || IsEqualIID(iid, kIidAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    if (IsEqualIID(iid, kIidEnumVariant)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  // IEnumVARIANT: the ids of the controls, in the control table's order, read at each step.
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!out) return E_POINTER;
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    const long count = AccessibleChildCount(skin->WindowIndex);
    ULONG given = 0;
    while (given < wanted && EnumPosition < count) {
      ++EnumPosition;
      out[given++] = ChildVariant(AccessibleChildId(skin->WindowIndex, static_cast<int>(EnumPosition)));
    }
    if (fetched) *fetched = given;
    return given == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG steps) override {
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    const long count = AccessibleChildCount(skin->WindowIndex);
    const long left = count - EnumPosition;
    if (static_cast<ULONG>(left) < steps) {
      EnumPosition = count;
      return S_FALSE;
    }
    EnumPosition += static_cast<long>(steps);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    if (!Skin()) return CO_E_OBJNOTCONNECTED;
    EnumPosition = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOTIMPL;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&References);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: not offered; clients use the IAccessible methods.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!Skin()) return CO_E_OBJNOTCONNECTED;
    return CreateStdAccessibleObject(Hwnd, OBJID_WINDOW, kIidDispatch, reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    *count = AccessibleChildCount(skin->WindowIndex);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    if (FAILED(hr)) return hr;
    // The children are simple elements: no object of their own.
    return index == 0 ? E_INVALIDARG : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return ChildText(child, name, [&](const SkinWindow& skin, int index) {
      return index == 0 ? WindowTitle(Hwnd) : ChildName(skin, ControlRecordOf(skin.WindowIndex, index));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return ChildText(child, description, [](const SkinWindow& skin, int index) {
      return index == 0 ? std::string() : ControlRecordOf(skin.WindowIndex, index).Control->TipText;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return ChildNumber(child, role, [](const SkinWindow& skin, int index) {
      return index == 0 ? ClientRole(skin) : ControlRecordOf(skin.WindowIndex, index).Control->AccessibleRole();
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return ChildNumber(child, state, [&](const SkinWindow& skin, int index) {
      return index == 0 ? WindowState() : AccessibleControlState(skin, index, GetFocus() == Hwnd, IsWindowEnabled(Hwnd));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help) *help = nullptr;
    return Skin() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return Skin() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return ChildText(child, shortcut, [](const SkinWindow& skin, int index) {
      return index == 0 ? std::string() : ControlRecordOf(skin.WindowIndex, index).Control->AccessibleShortcut();
    });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    if (GetFocus() != Hwnd) return S_FALSE;
    const long child = AccessibleChildId(skin->WindowIndex, skin->FocusControl);
    *focus = ChildVariant(child != 0 ? child : CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return Skin() ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return ChildText(child, action, [](const SkinWindow& skin, int index) {
      return std::string(index != 0 && IsClickableControl(skin, index) ? kPressAction : "");
    });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    if (FAILED(hr)) return hr;
    if (flags != SELFLAG_TAKEFOCUS || index == 0) return DISP_E_MEMBERNOTFOUND;
    SkinWindow* skin = Skin();
    const ControlRecord& record = ControlRecordOf(skin->WindowIndex, index);
    if (record.Pressable == 0 || record.Control->Disabled != 0) return E_INVALIDARG;
    skin->SetFocusControl(record.ControlId);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    if (FAILED(hr)) return hr;
    RECT r{};
    if (index == 0) {
      GetClientRect(Hwnd, &r);
    } else {
      const RectF& b = ControlRecordOf(Skin()->WindowIndex, index).Bounds;
      r = {static_cast<LONG>(std::floor(b.X)), static_cast<LONG>(std::floor(b.Y)),
           static_cast<LONG>(std::ceil(b.X + b.Width)), static_cast<LONG>(std::ceil(b.Y + b.Height))};
    }
    POINT origin{r.left, r.top};
    ClientToScreen(Hwnd, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    int index = 0;
    const HRESULT hr = Resolve(start, &index);
    if (FAILED(hr)) return hr;
    const int windowIndex = Skin()->WindowIndex;
    int to = 0;
    switch (direction) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        if (index != 0) return E_INVALIDARG;
        to = direction == NAVDIR_FIRSTCHILD ? VisibleControlFrom(windowIndex, 0, 1)
                                            : VisibleControlFrom(windowIndex, AccessibleChildCount(windowIndex) + 1, -1);
        break;
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS:
      case NAVDIR_UP:
      case NAVDIR_DOWN:
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
        // The client area's own neighbours are the window's parts: its parent knows them.
        if (index == 0) return NavigateFromClient(direction, end);
        if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
          to = VisibleControlFrom(windowIndex, index, direction == NAVDIR_NEXT ? 1 : -1);
        } else {
          to = ControlInDirection(windowIndex, index, direction);
        }
        break;
      default:
        return E_INVALIDARG;
    }
    if (to == 0) return S_FALSE;
    *end = ChildVariant(AccessibleChildId(windowIndex, to));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    VariantInit(hit);
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    ScreenToClient(Hwnd, &p);
    RECT client{};
    GetClientRect(Hwnd, &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    const int index = HitTestControlsAt(skin->WindowIndex, p.x, p.y);
    const long child = AccessibleChildId(skin->WindowIndex, index);
    *hit = ChildVariant(child != 0 ? child : CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    if (FAILED(hr)) return hr;
    SkinWindow* skin = Skin();
    if (index == 0 || !IsClickableControl(*skin, index)) return DISP_E_MEMBERNOTFOUND;
    // A disabled window (under a modal box of its own) takes no press.
    if (!IsWindowEnabled(Hwnd)) return E_ACCESSDENIED;
    // The press comes from the message loop; it names the control by the serial of its
    // registration (low and high halves), so that it presses nothing if the control went.
    const SerialNumber serial = ControlRecordOf(skin->WindowIndex, index).Serial;
    return PostMessageA(Hwnd, SKM_ACCDEFAULTACTION, static_cast<WPARAM>(static_cast<DWORD>(serial)),
                        static_cast<LPARAM>(static_cast<DWORD>(serial >> 32)))
               ? S_OK
               : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~WindowAccessible() = default;

  // The window's skin while this object is connected to it; null once it is not.
  SkinWindow* Skin() const { return Host && IsSkinnedBy(*Host, Hwnd) ? Host : nullptr; }

  // A text property of the window (index 0) or of a listed control: the result cleared,
  // the child checked, then `text(skin, index)` handed over; S_FALSE for an empty text.
  template <typename Text>
  HRESULT ChildText(const VARIANT& child, BSTR* out, Text text) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    return FAILED(hr) ? hr : TextResult(text(*Skin(), index), out);
  }

  // A numeric property (role, state), as ChildText.
  template <typename Number>
  HRESULT ChildNumber(const VARIANT& child, VARIANT* out, Number number) const {
    if (!out) return E_POINTER;
    VariantInit(out);
    int index = 0;
    const HRESULT hr = Resolve(child, &index);
    if (FAILED(hr)) return hr;
    out->vt = VT_I4;
    out->lVal = number(*Skin(), index);
    return S_OK;
  }

  // Checks a child id: CHILDID_SELF gives index 0, a listed child its control index.
  HRESULT Resolve(const VARIANT& child, int* index) const {
    *index = 0;
    SkinWindow* skin = Skin();
    if (!skin) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) return S_OK;
    *index = ControlIndexOfChild(skin->WindowIndex, child.lVal);
    return *index != 0 ? S_OK : E_INVALIDARG;
  }

  long WindowState() const {
    long state = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == Hwnd) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(Hwnd)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(Hwnd)) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
  }

  // Asks the client area's parent, the window's standard object, for the neighbour of the
  // client area in `direction`: another part of the window, as an object. S_FALSE when
  // there is none, or the parent cannot tell.
  HRESULT NavigateFromClient(long direction, VARIANT* end) const {
    IDispatch* parentDispatch = nullptr;
    if (FAILED(CreateStdAccessibleObject(Hwnd, OBJID_WINDOW, kIidDispatch, reinterpret_cast<void**>(&parentDispatch))) ||
        !parentDispatch) {
      return S_FALSE;
    }
    IAccessible* parent = nullptr;
    const HRESULT asked = parentDispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&parent));
    parentDispatch->Release();
    if (FAILED(asked) || !parent) return S_FALSE;
    VARIANT from;
    VariantInit(&from);
    from.vt = VT_I4;
    from.lVal = OBJID_CLIENT;
    const HRESULT hr = parent->accNavigate(direction, from, end);
    parent->Release();
    // Only an object makes sense to our caller: a child id would be one of the parent's.
    if (hr == S_OK && end->vt == VT_DISPATCH && end->pdispVal) return S_OK;
    VariantClear(end);
    return S_FALSE;
  }

  static long ClientRole(const SkinWindow& skin) { return skin.ClientRole != 0 ? skin.ClientRole : ROLE_SYSTEM_CLIENT; }

  // A control's name; the icon's is the window's title.
  std::string ChildName(const SkinWindow& skin, const ControlRecord& record) const {
    return IsIconControl(skin, record) ? WindowTitle(Hwnd) : record.Control->AccessibleName();
  }

  // What a client reads now; nothing once the object is cut off.
  AccessibleSnapshot Snapshot() const {
    const SkinWindow* skin = Skin();
    return skin ? TakeAccessibleSnapshot(*skin) : AccessibleSnapshot{};
  }

  HWND Hwnd;
  SkinWindow* Host;
  bool Reporting = false;
  long EnumPosition = 0;  // children the enumeration has handed out
  LONG References = 1;
  AccessibleSnapshot Reported;  // what the last report told
};

}  // namespace

AccessibleConnection* CreateWindowAccessible(HWND window, SkinWindow* skin) { return new WindowAccessible(window, skin); }
