#include "ui/model/input_targets.h"

#include "ui/model/window_model.h"

ControlSlot::operator int() const {
  if (ControlId == 0) return 0;
  const WindowRecord* record = FindRecord(Window->WindowIndex);
  if (!record) return 0;
  const auto& table = record->ControlTable;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i]->ControlId == ControlId) return static_cast<int>(i) + 1;
  }
  return 0;
}

ControlSlot& ControlSlot::operator=(int index) {
  const WindowRecord* record = FindRecord(Window->WindowIndex);
  ControlId = record && index >= 1 && index <= static_cast<int>(record->ControlTable.size())
                  ? record->ControlTable[index - 1]->ControlId
                  : 0;
  return *this;
}

void ForgetControl(WindowState& window, int controlId) {
  if (controlId == 0) return;
  if (window.Pressing == 1 && window.PressedControl.Id() == controlId) {
    window.Pressing = 0;
    window.PressedControl.Clear();
    ReleaseCapture();
  }
  for (ControlSlot* slot : {&window.FocusControl, &window.HoverControl, &window.PressedControl}) {
    if (slot->Id() == controlId) slot->Clear();
  }
}

void ForgetInputTargets(WindowState& window) {
  window.HoverControl.Clear();
  window.FocusControl.Clear();
  window.PressedControl.Clear();
  if (window.Pressing) {
    window.Pressing = 0;
    ReleaseCapture();
  }
}
