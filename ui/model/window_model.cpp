/*
 * Keeps every skinned window of the process in one table and turns 1-based window and control
 * indices into records, controls and DPI values, with 0 meaning none. Each lookup is a linear
 * scan, so an index is only a position and shifts when earlier entries go. Serial numbers are what
 * identify a registration across such shifts. SendToControl relies on them: it runs the control's
 * handler, then finds the control again by host window and serial before running its hook.
 */
#include "ui/model/window_model.h"

#include "ui/model/stale_state_poison.h"

std::vector<std::unique_ptr<WindowRecord>> WindowTable;

int WindowIndexOf(HWND window) {
  for (std::size_t i = 0; i < WindowTable.size(); ++i) {
    // The position plus one, so the first window is 1 and 0 stays free for not found.
    if (WindowTable[i]->Hwnd == window) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool IsValidIndex(int windowIndex, int controlIndex, bool checkControl) {
  if (windowIndex < 1 || windowIndex > static_cast<int>(WindowTable.size())) return false;
  if (!checkControl) return true;
  // The window index is checked first, so the control table read here always belongs to an
  // existing record.
  return controlIndex >= 1 && controlIndex <= static_cast<int>(WindowTable[windowIndex - 1]->ControlTable.size());
}

WindowState* SkinOf(int windowIndex) {
  return IsValidIndex(windowIndex, 0, false) ? WindowTable[windowIndex - 1]->Owner : nullptr;
}

int FindControl(int windowIndex, int controlId) {
  if (!IsValidIndex(windowIndex, 0, false)) return 0;
  const auto& controls = WindowTable[windowIndex - 1]->ControlTable;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->ControlId == controlId) return static_cast<int>(i) + 1;
  }
  return 0;
}

HostedControl* ControlOf(int windowIndex, int controlIndex) {
  return IsValidIndex(windowIndex, controlIndex, true) ? ControlRecordOf(windowIndex, controlIndex).Control : nullptr;
}

int NextControlId(HWND window) {
  const int windowIndex = WindowIndexOf(window);
  int id = 1;
  while (FindControl(windowIndex, id) != 0) ++id;
  return id;
}

WindowRecord& RecordOf(int windowIndex) { return *WindowTable[windowIndex - 1]; }

WindowRecord* FindRecord(int windowIndex) {
  return IsValidIndex(windowIndex, 0, false) ? WindowTable[windowIndex - 1].get() : nullptr;
}

ControlRecord& ControlRecordOf(int windowIndex, int controlIndex) {
  return *WindowTable[windowIndex - 1]->ControlTable[controlIndex - 1];
}

LRESULT SendToControl(int windowIndex, int controlIndex, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      int present, int force) {
  if (!IsValidIndex(windowIndex, controlIndex, true)) return 0;
  const ControlRecord& record = ControlRecordOf(windowIndex, controlIndex);
  HostedControl* control = record.Control;
  // A forced delivery skips both the visibility bit and the LiveFlag check.
  if ((force & DeliverForced) == 0 && ((record.Visible & kVisibleBit) == 0 || control->LiveFlag == 0)) return 0;
  // The handler may remove controls or end the skin: the hook is told where its control is
  // after it, and only while the same registration is there.
  const HWND host = record.HostWindow;
  // Host and serial are copied before the call because the handler may remove or move this record.
  const SerialNumber serial = record.Serial;
  CallingOut();
  const LRESULT result =
      control->HandleMessage(window, message, wParam, lParam, windowIndex, controlIndex, present);
  int hookWindow = 0;
  int hookControl = 0;
  // When the registration is gone the hook is skipped, but the handler's result is still returned.
  if (!FindRegistration(host, serial, &hookWindow, &hookControl)) return result;
  for (const auto& [hookMessage, routine] : control->EventTable) {
    if (hookMessage != message) continue;
    // A copy runs: the hook may replace itself, or add hooks and so move the table.
    if (const ControlHook hook = routine) {
      CallingOut();
      hook(hookWindow, hookControl, wParam, lParam, present);
    }
    // Only the first entry for the message is used, even when its routine is empty.
    break;
  }
  return result;
}

bool FindRegistration(HWND window, SerialNumber serial, int* windowIndex, int* controlIndex) {
  *windowIndex = *controlIndex = 0;
  const int w = WindowIndexOf(window);
  // Serial 0 never matches, so a registration with no serial cannot be found.
  if (w == 0 || serial == 0) return false;
  const auto& controls = RecordOf(w).ControlTable;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->Serial != serial) continue;
    *windowIndex = w;
    *controlIndex = static_cast<int>(i) + 1;
    return true;
  }
  return false;
}

int DpiOf(int windowIndex) {
  const WindowRecord* record = FindRecord(windowIndex);
  return record ? record->Dpi : kDesignDpi;
}

void ScaleControlBounds(WindowRecord& window) {
  for (auto& control : window.ControlTable) {
    control->Bounds = ScaleRectF(control->DesignBounds, window.Dpi);
    if (control->Control) control->Control->Bounds = control->Bounds;
  }
}
