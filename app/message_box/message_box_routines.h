// The routines the message box installs on its skin (MessageBoxSkin), and the way back to
// its owner. The box window is the one MessageBoxSkin skins.
#pragma once

#include <windows.h>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/hosted_control.h"

// Window property of the box: its icon kind, which the panel painter reads.
inline constexpr const char* kMessageBoxIconProperty = "msg_wnd";

// Background painted: the translucent white panel, the separator above the buttons and the
// icon named by the box's "msg_wnd" property.
void PaintMessageBoxPanel(HWND box, GpGraphics* graphics, HDC dc, int width, int height);
// Resized: the placed buttons move to the bottom right, keeping their size.
void LayoutMessageBoxButtons(HWND box, int width, int height);
// Clicked: a push button sets the result from its tag and closes the box; the caption's
// close button closes it by itself. Either way the owner takes input again first.
void OnMessageBoxClick(HWND box, int controlId, HostedControl* control, int kind);
// Key down: Escape closes the box (result unchanged) and returns 0; every other key -1.
LRESULT OnMessageBoxKeyDown(HWND box, int controlId, WPARAM key, LPARAM lParam);

// Every message of the box, after the library's handling: when the box closes (WM_CLOSE, by
// whatever way the user chose: a button, Escape, the caption, Alt+F4, the taskbar or the
// system menu) or is destroyed, EndMessageBox runs. Returns -1: the library goes on.
LRESULT OnMessageBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Enables the owner whose handle the label's tag holds (in decimal); nothing without one.
void ReenableMessageBoxOwner();

// Tells assistive technology that the dialog `box` is open (EVENT_SYSTEM_DIALOGSTART).
void AnnounceMessageBox(HWND box);
// Everything the box owes before its window goes, done once: the owner takes input again,
// assistive technology hears the end of the dialog it was told of (while the window still
// exists, so that a client can resolve it), and the "msg_wnd" property is removed.
void EndMessageBox(HWND box);
