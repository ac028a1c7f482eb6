#include "ui/model/call_out_guard.h"

bool IsSkinnedBy(const WindowState& skin, HWND window) {
  const WindowRecord* record = FindRecord(skin.WindowIndex);
  return skin.OldWndProc != nullptr && record && record->Hwnd == window && record->Owner == &skin;
}
