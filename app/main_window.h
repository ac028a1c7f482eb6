// The main window's composition and event handling.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/model/hosted_control.h"

// Runs once the main window exists, before it is shown: skins it, places the repair button
// and the label under it, and installs OnMainWindowClick.
void OnMainWindowCreated(HWND window);

// The main window's click routine. The repair button runs the repair and tells its outcome
// in a message box; the skin caption button lets the user choose a new background picture.
// Every other click is left to the library. While one click is being handled (its message
// box or dialog is open) further clicks do nothing.
void OnMainWindowClick(HWND window, int controlId, HostedControl* control, int kind);

// Selects the first of `paths` (UTF-16, as the system hands them over) that names an IDE
// (ChooseIde) for the repair button, whose tip then names its folder; when none does, a box
// tells why and the selection stays as it was. Ignored while a click is being handled (the
// repair, its box or the picture dialog).
void OfferIde(const std::vector<std::wstring>& paths);

// The paths of a drop (WM_DROPFILES), at most kMaxIdeCandidates of them; the drop is
// finished (its memory freed) here.
std::vector<std::wstring> DroppedPaths(HDROP drop);
