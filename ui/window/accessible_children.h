// The children of a skinned window's accessible object and what a reader reads of them.
// The children are the controls of the window's control table, in its order (the Tab
// order). A child's id stays the same while its control lives and never names another
// control after it went (an event a reader receives late must not name a newcomer): it is
// the place of the control's registration among all registrations under the window's skin
// (1 for the first). Controls made at once therefore read as 1 to N, as readers that count
// children expect; a removed control's id is not given again while the skin lasts. Hiding
// or showing a control keeps every id, hidden controls read as invisible.
#pragma once

#include "ui/window/accessible_snapshot.h"

class SkinWindow;
struct ControlRecord;

// How many children window `windowIndex` has: one per control; 0 for no window.
long AccessibleChildCount(int windowIndex);

// The control index of child id `child`; 0 when there is none.
int ControlIndexOfChild(int windowIndex, long child);

// The child id of control `controlIndex` of window `windowIndex`; 0 when it is not a valid
// index.
long AccessibleChildId(const ControlRecord& control);
long AccessibleChildId(int windowIndex, int controlIndex);

// Whether `record` is the control lying on the window's icon.
bool IsIconControl(const SkinWindow& skin, const ControlRecord& record);

// Buttons and caption buttons; not the icon, whose click opens a menu at the mouse.
bool IsClickableControl(const SkinWindow& skin, int controlIndex);

// The state bits of control `controlIndex`. windowHasFocus: whether the window has the
// keyboard focus; windowEnabled: whether it takes input (a disabled window's controls are
// all unavailable).
long AccessibleControlState(const SkinWindow& skin, int controlIndex, bool windowHasFocus, bool windowEnabled);

// What a reader reads now of the window and its controls, as the last report compares it.
// It reads nothing of the system (the icon's name, the title, is left out): it runs after
// every message of the window.
AccessibleSnapshot TakeAccessibleSnapshot(const SkinWindow& skin);
