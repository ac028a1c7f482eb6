#include "ui/window/window_accessible.h"

#include <oleacc.h>

#include "ui/model/call_out_guard.h"
#include "ui/model/window_model.h"
#include "ui/window/accessible_children.h"
#include "ui/window/skin_window.h"
#include "ui/window/window_accessible_object.h"

namespace {

// The skin of `window` while it is attached; null otherwise.
SkinWindow* LiveSkin(HWND window) {
  if (!IsWindow(window)) return nullptr;
  auto* skin = static_cast<SkinWindow*>(GetPropA(window, kSkinWindowProperty));
  return skin && IsSkinnedBy(*skin, window) ? skin : nullptr;
}

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
  SkinWindow* skin = LiveSkin(window);
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || !skin) return 0;
  if (!skin->Accessible) {
    skin->Accessible = CreateWindowAccessible(window, skin);  // the skin holds this first reference
    // What the controls tell of their changes reaches the object through the window's
    // record, until the object is disconnected.
    RecordOf(skin->WindowIndex).AccessibleChanges = skin->Accessible;
  }
  return LresultFromObject(kIidAccessible, wParam, skin->Accessible->Object());
}

void ReportAccessibleChanges(SkinWindow& skin, HWND window) {
  if (skin.Accessible) {
    const CallOutGuard guard(skin, window);
    skin.Accessible->ReportChanges();
    if (!guard.WindowThere()) return;
  }
  // The focus: the control that has it while the window has the keyboard focus.
  const ResolvedControl focus = Resolve(skin.FocusControl.Ref());
  const SerialNumber focusId = focus && focus.Control->Visible != 0 ? focus.Control->Serial : 0;
  if (focusId == skin.ReportedFocusId) return;
  // A window without the keyboard focus only takes note: when it gets the focus, the
  // reported id is cleared and the control is reported then.
  const bool hadChild = skin.ReportedFocusId != 0;
  skin.ReportedFocusId = focusId;
  if (!skin.HasKeyboardFocus) return;
  if (focusId != 0) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, AccessibleChildId(focus.WindowIndex, focus.ControlIndex));
  } else if (hadChild) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
  }
}

void ReportTitleChange(SkinWindow& skin) {
  if (skin.Accessible) skin.Accessible->ReportTitleChange();
}
