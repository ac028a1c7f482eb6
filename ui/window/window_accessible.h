// The Active Accessibility face of a skinned window, as its window procedure sees it: the
// answer to WM_GETOBJECT and the events after each message. The object itself is in
// window_accessible_object.h, its children in accessible_children.h.
#pragma once

#include <windows.h>

#include "ui/window/accessible_children.h"

class SkinWindow;

// Posted by accDoDefaultAction: wParam and lParam are the low and high 32 bits of the
// serial of the control registration to click. The click runs from the window's own
// message loop, never inside the client's call, and only while that registration lives.
inline constexpr UINT SKM_ACCDEFAULTACTION = 0x2810;

// Answers WM_GETOBJECT: for OBJID_CLIENT of a skinned window, the window's object (made on
// the first request); otherwise nothing (0) and the default handling applies.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam);

// Raises the events of what changed since the last report: the focus moving to another
// control (always), and, once a client holds the window's object, controls shown or hidden,
// the list reordered (controls added or removed), their states (focused, hot, pressed,
// unavailable), their names, and the window becoming unavailable or available again.
void ReportAccessibleChanges(SkinWindow& skin, HWND window);

// Raises the name changes of the window and its icon after its title changed, once a
// client holds the window's object.
void ReportTitleChange(SkinWindow& skin);
