/*
 * Implements ControlSlot, which stores a control's id and registration serial and finds its index
 * by scanning the window's ControlTable on every read. ForgetControl and ForgetInputTargets clear
 * slots when a control or the whole skin goes, and release the mouse capture when a press ends
 * with them.
 */
#include "ui/model/input_targets.h"

#include "ui/model/control_ref.h"
#include "ui/model/window_model.h"

ControlSlot::operator int() const {
  if (ControlSerial == 0) return 0;
  // The window's record is looked up anew on each read, so a renumbered window is still found.
  const WindowRecord* record = FindRecord(Window->WindowIndex);
  if (!record) return 0;
  const auto& table = record->ControlTable;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i]->Serial == ControlSerial) return static_cast<int>(i) + 1;
  }
  return 0;
}

ControlSlot& ControlSlot::operator=(int index) {
  const WindowRecord* record = FindRecord(Window->WindowIndex);
  // An index outside 1..table size, or a missing record, leaves the slot naming nothing.
  const bool valid = record && index >= 1 && index <= static_cast<int>(record->ControlTable.size());
  ControlId = valid ? record->ControlTable[index - 1]->ControlId : 0;
  ControlSerial = valid ? record->ControlTable[index - 1]->Serial : 0;
  return *this;
}

ControlRef ControlSlot::Ref() const {
  if (ControlSerial == 0) return {};
  const WindowRecord* record = FindRecord(Window->WindowIndex);
  // Without a record, the reference keeps the id and serial but names no window.
  return {record ? record->Hwnd : nullptr, ControlId, ControlSerial};
}

void ForgetControl(WindowState& window, SerialNumber serial) {
  if (serial == 0) return;
  // The capture is released only when the ending press belongs to this registration.
  if (window.Pressing == 1 && window.PressedControl.Serial() == serial) {
    window.Pressing = 0;
    window.PressedControl.Clear();
    ReleaseCapture();
  }
  for (ControlSlot* slot : {&window.FocusControl, &window.HoverControl, &window.PressedControl}) {
    if (slot->Serial() == serial) slot->Clear();
  }
}

void ForgetInputTargets(WindowState& window) {
  window.HoverControl.Clear();
  window.FocusControl.Clear();
  window.PressedControl.Clear();
  // Any nonzero Pressing ends the press here, whichever control held it.
  if (window.Pressing) {
    window.Pressing = 0;
    ReleaseCapture();
  }
}
