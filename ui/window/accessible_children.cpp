/*
 * Maps a skinned window's controls to accessibility children. A child id is the control's Ordinal,
 * and a control index is its one-based position in ControlTable. State bits come from the control
 * record together with the skin's focus, hover and press trackers. TakeAccessibleSnapshot collects
 * these for every control in table order. The static_asserts fail the build if the header's
 * constants drift from oleacc.h.
 */
#include "ui/window/accessible_children.h"

#include <oleacc.h>

#include "ui/model/window_model.h"
#include "ui/window/input_routing.h"
#include "ui/window/skin_window.h"

static_assert(kAccessibleEventShow == EVENT_OBJECT_SHOW && kAccessibleEventHide == EVENT_OBJECT_HIDE &&
              kAccessibleEventReorder == EVENT_OBJECT_REORDER &&
              kAccessibleEventStateChange == EVENT_OBJECT_STATECHANGE &&
              kAccessibleEventNameChange == EVENT_OBJECT_NAMECHANGE);
static_assert(kAccessibleStateUnavailable == STATE_SYSTEM_UNAVAILABLE &&
              kAccessibleStateInvisible == STATE_SYSTEM_INVISIBLE && kAccessibleChildSelf == CHILDID_SELF);

long AccessibleChildCount(int windowIndex) {
  const WindowRecord* record = FindRecord(windowIndex);
  return record ? static_cast<long>(record->ControlTable.size()) : 0;
}

long AccessibleChildId(const ControlRecord& control) { return control.Ordinal; }

int ControlIndexOfChild(int windowIndex, long child) {
  const WindowRecord* record = FindRecord(windowIndex);
  // Zero means no control; ids at or below zero, CHILDID_SELF included, never match.
  if (!record || child <= 0) return 0;
  for (std::size_t i = 0; i < record->ControlTable.size(); ++i) {
    // The search is linear and the first matching control wins; the result is one-based, so table
    // position 0 gives 1.
    if (AccessibleChildId(*record->ControlTable[i]) == child) return static_cast<int>(i) + 1;
  }
  return 0;
}

long AccessibleChildId(int windowIndex, int controlIndex) {
  return IsValidIndex(windowIndex, controlIndex, true) ? AccessibleChildId(ControlRecordOf(windowIndex, controlIndex))
                                                       : 0;
}

bool IsIconControl(const SkinWindow& skin, const ControlRecord& record) {
  // A ControlId of 0 on the icon tracker means no icon, so then no record counts as the icon.
  return skin.IconControl.ControlId != 0 && record.ControlId == skin.IconControl.ControlId;
}

bool IsClickableControl(const SkinWindow& skin, int controlIndex) {
  const ControlRecord& record = ControlRecordOf(skin.WindowIndex, controlIndex);
  return (record.Pressable != 0 || record.Kind == ControlKind::CaptionButton) && !IsIconControl(skin, record);
}

long AccessibleControlState(const SkinWindow& skin, int controlIndex, bool windowHasFocus, bool windowEnabled) {
  const ControlRecord& record = ControlRecordOf(skin.WindowIndex, controlIndex);
  long state = 0;
  if (record.Control->Disabled != 0 || !windowEnabled) state |= STATE_SYSTEM_UNAVAILABLE;
  if (record.Visible == 0) state |= STATE_SYSTEM_INVISIBLE;
  if (IsTabStop(record, skin.IconControl.ControlId)) state |= STATE_SYSTEM_FOCUSABLE;
  // Focus is reported only while the window has focus; trackers are matched by serial, not by
  // index.
  if (skin.FocusControl.Serial() == record.Serial && windowHasFocus) state |= STATE_SYSTEM_FOCUSED;
  if (skin.HoverControl.Serial() == record.Serial) state |= STATE_SYSTEM_HOTTRACKED;
  if (skin.Pressing != 0 && skin.PressedControl.Serial() == record.Serial) state |= STATE_SYSTEM_PRESSED;
  return state;
}

AccessibleSnapshot TakeAccessibleSnapshot(const SkinWindow& skin) {
  AccessibleSnapshot snapshot;
  // The window state is set even when the record is missing, and the snapshot then has no
  // children.
  snapshot.WindowState = skin.WindowEnabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
  const WindowRecord* record = FindRecord(skin.WindowIndex);
  if (!record) return snapshot;
  snapshot.Children.reserve(record->ControlTable.size());
  for (std::size_t i = 0; i < record->ControlTable.size(); ++i) {
    const ControlRecord& control = *record->ControlTable[i];
    std::string name = IsIconControl(skin, control) ? std::string() : control.Control->AccessibleName();
    snapshot.Children.push_back(
        {control.ControlId, control.Visible != 0,
         AccessibleControlState(skin, static_cast<int>(i) + 1, skin.HasKeyboardFocus, skin.WindowEnabled),
         std::move(name), AccessibleChildId(control)});
  }
  return snapshot;
}
