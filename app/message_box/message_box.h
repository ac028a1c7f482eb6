// The skinned message box: a small modal popup with its owner's look, an icon, the text and
// one to three drawn buttons. It runs its own message loop until the box is gone.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// Called once the box is built: (box window, width, height).
using MessageBoxCreatedRoutine = std::function<void(HWND, int, int)>;

struct MessageBoxOptions {
  std::optional<int> ButtonSet;         // 0: "确认" only (the system's MB_OK .. MB_RETRYCANCEL)
  std::optional<std::string> Caption;   // "提示："
  std::optional<int> IconKind;          // 0: none; 16, 32, 48, 64 as the system's icon flags
  MessageBoxCreatedRoutine Created;     // none
  std::optional<int> Beep;              // 1; 0 keeps the box silent
};

// Shows the box, disabling `owner` (may be null) while it is open; returns the result code
// of the button that closed it (0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No), and
// 1 whenever no button was clicked. The owner takes input again however the box ends, and a
// quit request that ends the box is posted again. Only one box can be open at a time: a box
// asked for while another is open is not shown and gives 1.
int SkinMessageBox(HWND owner, const std::string& text, const MessageBoxOptions& options = {});

// The sound a box with an icon plays (MessageBeep); tests watch it.
extern BOOL(WINAPI* MessageBoxBeepCall)(UINT);
