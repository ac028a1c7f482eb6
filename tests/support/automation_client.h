// The UI Automation client interfaces a test reads windows through, declared here because
// the MinGW-w64 headers lack them. Every method is declared in its vtable slot, the ones no
// test calls included: a missing or misplaced one shifts every later slot, and a call then
// lands in another method. Interfaces the tests do not use are passed as void*.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace uia {

using PropertyId = int;
using ControlTypeId = int;
using EventId = int;
using PatternId = int;

// Spelled out: the import libraries' IID symbols differ between toolchains.
inline constexpr CLSID kClsidAutomation = {0xFF48DBA4, 0x60EF, 0x4201, {0xAA, 0x87, 0x54, 0x10, 0x3E, 0xEF, 0x59, 0x4E}};
// Each id pairs with the struct of the same stem below, and kClsidAutomation names the object to
// create. An object obtained with one of these ids is called through that struct's slots, so the
// id and the struct's layout must describe the same interface.
inline constexpr IID kIidAutomation = {0x30CBE57D, 0xD9D0, 0x452A, {0xAB, 0x13, 0x7A, 0xC5, 0xAC, 0x48, 0x25, 0xEE}};
inline constexpr IID kIidElement = {0xD22108AA, 0x8AC5, 0x49A5, {0x83, 0x7B, 0x37, 0xBB, 0xB3, 0xD7, 0x59, 0x1E}};
inline constexpr IID kIidFocusChangedEventHandler = {
    0xC270F6B5, 0x5C69, 0x4290, {0x97, 0x45, 0x7A, 0x7F, 0x97, 0x16, 0x94, 0x68}};

// Tree scopes.
inline constexpr int kScopeChildren = 0x02;

// Control types.
inline constexpr ControlTypeId kButtonType = 50000;
// These are compared with what get_CurrentControlType or get_CachedControlType writes. Each type
// is one int, so an unlisted value matches none of these constants.
inline constexpr ControlTypeId kImageType = 50006;
inline constexpr ControlTypeId kTextType = 50020;
inline constexpr ControlTypeId kWindowType = 50032;

// Declared ahead because ElementArray::GetElement hands out Element pointers before Element's own
// body, and Element in turn returns ElementArray pointers from FindAll and the ControllerFor,
// DescribedBy and FlowsTo getters.
struct Element;

// FindAll and the array getters hand this back. get_Length sits in slot 3 and GetElement in slot
// 4, right after QueryInterface, AddRef and Release. Valid indexes run from 0 to length minus 1,
// and each element handed out is a reference the caller releases.
struct ElementArray : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetElement(int index, Element** element) = 0;
};

// 82 methods after IUnknown's.
struct Element : IUnknown {
  // IUnknown fills slots 0 to 2, so SetFocus is slot 3 and method n after IUnknown is slot n plus
  // 2. The 82 count as 17 methods up to GetCachedChildren, 32 Current getters, 32 Cached getters
  // and GetClickablePoint, which ends in slot 84.
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtimeId) = 0;
  // The condition is one of the IUnknown pointers that Automation's Create*Condition methods give,
  // passed here as void*. Both are one pointer wide, so the call's layout is unchanged.
  virtual HRESULT STDMETHODCALLTYPE FindFirst(int scope, void* condition, Element** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll(int scope, void* condition, ElementArray** found) = 0;
  // The BuildCache forms take a request from Automation::CreateCacheRequest and fill the cache
  // that the GetCached and get_Cached calls read.
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(int scope, void* condition, void* cacheRequest,
                                                        Element** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(int scope, void* condition, void* cacheRequest,
                                                      ElementArray** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void* cacheRequest, Element** updated) = 0;
  // The value comes back in a VARIANT that the caller owns and clears with VariantClear.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(PropertyId property, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PropertyId property, BOOL ignoreDefault,
                                                              VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(PropertyId property, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(PropertyId property, BOOL ignoreDefault,
                                                             VARIANT* value) = 0;
  // Patterns come back either as the interface named by iid (the As forms) or as a bare IUnknown
  // that the caller queries itself.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(PatternId pattern, REFIID iid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(PatternId pattern, REFIID iid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(PatternId pattern, IUnknown** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(PatternId pattern, IUnknown** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedParent(Element** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(ElementArray** children) = 0;

  // The Current getters ask the element's provider at call time, while the Cached block reads the
  // values that a BuildCache call stored. Both blocks list the same 32 properties in the same
  // order: this block fills slots 20 to 51, and the Cached block fills slots 52 to 83.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(ControlTypeId* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR* value) = 0;
  // Each BSTR result belongs to the caller, who frees it with SysFreeString. The Text helper in
  // accessible_client.h follows that rule for any getter taking a BSTR*.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAcceleratorKey(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAccessKey(BSTR* value) = 0;
  // A BOOL result is a Win32 int that is nonzero for true, so test it against FALSE rather than
  // TRUE.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsKeyboardFocusable(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsEnabled(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAutomationId(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentHelpText(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentCulture(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsControlElement(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsContentElement(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* value) = 0;
  // The handle comes back as void* and becomes an HWND with a cast.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(void** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentItemType(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsOffscreen(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentOrientation(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentFrameworkId(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsRequiredForForm(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentItemStatus(BSTR* value) = 0;
  // The rectangle is in screen coordinates, the same frame as ChildInfo::Screen from ListChildren,
  // so both readings of one control can be compared directly.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentBoundingRectangle(RECT* value) = 0;
  // Each Element result carries a reference that the caller releases.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentLabeledBy(Element** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAriaRole(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAriaProperties(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentIsDataValidForForm(BOOL* value) = 0;
  // These three hand back arrays, which are read through ElementArray's get_Length and GetElement.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentControllerFor(ElementArray** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentDescribedBy(ElementArray** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentFlowsTo(ElementArray** value) = 0;
  // This is the last Current getter, in slot 51. The Cached block starts in slot 52 with
  // ProcessId, the same property this block starts with.
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProviderDescription(BSTR* value) = 0;

  // Each Cached getter reads the value stored when this element came from a BuildCache call, not
  // the live one.
  virtual HRESULT STDMETHODCALLTYPE get_CachedProcessId(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedControlType(ControlTypeId* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedLocalizedControlType(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedName(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedAcceleratorKey(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedAccessKey(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedHasKeyboardFocus(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsKeyboardFocusable(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsEnabled(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedAutomationId(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedClassName(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedHelpText(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedCulture(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsControlElement(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsContentElement(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsPassword(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedNativeWindowHandle(void** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedItemType(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsOffscreen(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedOrientation(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedFrameworkId(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsRequiredForForm(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedItemStatus(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedBoundingRectangle(RECT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedLabeledBy(Element** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedAriaRole(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedAriaProperties(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedIsDataValidForForm(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedControllerFor(ElementArray** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedDescribedBy(ElementArray** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedFlowsTo(ElementArray** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CachedProviderDescription(BSTR* value) = 0;

  // gotClickable tells whether a point was found, and the point means something only when it is
  // nonzero.
  virtual HRESULT STDMETHODCALLTYPE GetClickablePoint(POINT* clickable, BOOL* gotClickable) = 0;
};

// A test implements this and passes it to Automation::AddFocusChangedEventHandler. Its
// QueryInterface must answer for kIidFocusChangedEventHandler as well as IUnknown, and
// HandleFocusChangedEvent, in slot 3, receives the newly focused element.
struct FocusChangedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(Element* sender) = 0;
};

// 55 methods after IUnknown's.
struct Automation : IUnknown {
  // Numbered like Element: method n after IUnknown is slot n plus 2. So CompareElements is slot 3,
  // and the 55th method, ElementFromIAccessibleBuildCache, is slot 57.
  virtual HRESULT STDMETHODCALLTYPE CompareElements(Element* first, Element* second, BOOL* same) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY* first, SAFEARRAY* second, BOOL* same) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(Element** root) = 0;
  // The window is an HWND passed as void*, and the element returned is a reference that the caller
  // releases.
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(void* window, Element** element) = 0;
  // The POINT is passed by value, in screen coordinates.
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT point, Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(void* cacheRequest, Element** root) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(void* window, void* cacheRequest,
                                                                Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(POINT point, void* cacheRequest,
                                                               Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(void* cacheRequest, Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(void* condition, void** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(void** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(void** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(void** walker) = 0;
  // The three view conditions, like the Create*Condition results below, come back as IUnknown
  // pointers that go into Element::FindFirst or FindAll as their condition.
  virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(void** cacheRequest) = 0;
  // CreateTrueCondition gives a condition that every element meets, so FindAll with kScopeChildren
  // lists every child.
  virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(IUnknown** condition) = 0;
  // The VARIANT goes in by value, so the callee gets its own copy of the struct while the caller
  // still owns and clears what it holds.
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(PropertyId property, VARIANT value,
                                                            IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx(PropertyId property, VARIANT value, int flags,
                                                              IUnknown** condition) = 0;
  // The And and Or forms combine conditions. The NativeArray forms take count pointers from a C
  // array instead of a SAFEARRAY.
  virtual HRESULT STDMETHODCALLTYPE CreateAndCondition(IUnknown* first, IUnknown* second, IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray(SAFEARRAY* conditions, IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray(IUnknown** conditions, int count,
                                                                      IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrCondition(IUnknown* first, IUnknown* second, IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray(SAFEARRAY* conditions, IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray(IUnknown** conditions, int count,
                                                                     IUnknown** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateNotCondition(IUnknown* inner, IUnknown** condition) = 0;
  // Handlers are registered per element and scope, and each Add has a matching Remove.
  // RemoveAllEventHandlers, in slot 41, drops every registration at once.
  virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(EventId event, Element* element, int scope,
                                                              void* cacheRequest, IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(EventId event, Element* element,
                                                                 IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray(Element* element, int scope,
                                                                              void* cacheRequest, IUnknown* handler,
                                                                              PropertyId* properties,
                                                                              int count) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler(Element* element, int scope, void* cacheRequest,
                                                                   IUnknown* handler, SAFEARRAY* properties) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler(Element* element, IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler(Element* element, int scope, void* cacheRequest,
                                                                    IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler(Element* element, IUnknown* handler) = 0;
  // Unlike the other Add calls, this one takes no element: the handler hears focus changes
  // anywhere. Remove it with the same pointer before the handler object goes away.
  virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(void* cacheRequest,
                                                                FocusChangedEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFocusChangedEventHandler(FocusChangedEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
  // These conversion helpers are methods 40 to 44, in slots 42 to 46. Because they sit between the
  // event methods and the proxy-factory ones, dropping them would shift every call from
  // CreateProxyFactoryEntry on.
  virtual HRESULT STDMETHODCALLTYPE IntNativeArrayToSafeArray(int* array, int count, SAFEARRAY** safeArray) = 0;
  virtual HRESULT STDMETHODCALLTYPE IntSafeArrayToNativeArray(SAFEARRAY* safeArray, int** array, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE RectToVariant(RECT rect, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE VariantToRect(VARIANT value, RECT* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE SafeArrayToRectNativeArray(SAFEARRAY* rects, RECT** array, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateProxyFactoryEntry(void* factory, void** entry) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ProxyFactoryMapping(void** mapping) = 0;
  // These turn a PropertyId or PatternId into a BSTR that the caller frees, which is useful for
  // printing an id that a test did not expect.
  virtual HRESULT STDMETHODCALLTYPE GetPropertyProgrammaticName(PropertyId property, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPatternProgrammaticName(PatternId pattern, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedPatterns(Element* element, SAFEARRAY** ids,
                                                                      SAFEARRAY** names) = 0;
  virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedProperties(Element* element, SAFEARRAY** ids,
                                                                        SAFEARRAY** names) = 0;
  // CheckNotSupported tells whether a property VARIANT holds the reserved not-supported value that
  // get_ReservedNotSupportedValue also gives.
  virtual HRESULT STDMETHODCALLTYPE CheckNotSupported(VARIANT value, BOOL* notSupported) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ReservedNotSupportedValue(IUnknown** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ReservedMixedAttributeValue(IUnknown** value) = 0;
  // Links the two client layers: given an IAccessible from AccessibleOf, passed as its IUnknown,
  // and a child id (CHILDID_SELF or an Id from ListChildren), it yields the matching Element.
  // Slots 56 and 57 are the last, so the vtable holds 58 entries.
  virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessible(IUnknown* accessible, int childId, Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessibleBuildCache(IUnknown* accessible, int childId,
                                                                     void* cacheRequest, Element** element) = 0;
};

}  // namespace uia
