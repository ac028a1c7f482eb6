#include "ui/model/call_out_guard.h"

// Gives the record's serial only when the skin has a saved window procedure and its record names
// this window and this skin; otherwise 0.
SerialNumber SkinSerialOf(const WindowState& skin, HWND window) {
  const WindowRecord* record = FindRecord(skin.WindowIndex);
  const bool skinned = skin.OldWndProc != nullptr && record && record->Hwnd == window && record->Owner == &skin;
  return skinned ? record->Serial : 0;
}

bool IsSkinnedBy(const WindowState& skin, HWND window) { return SkinSerialOf(skin, window) != 0; }
