// The controls a window's input is with: the one under the mouse, the one with the keyboard
// focus and the one a press holds. Each names its control by the serial of its
// registration, so that it follows the control when others come, go or change places in
// the table, and never names a later control given the same id; read and written, it is
// the control's current 1-based index (0: none). When a control goes, ForgetControl clears
// every target that named it.
#pragma once

#include "ui/model/serials.h"

struct WindowState;
struct ControlRef;

class ControlSlot {
 public:
  explicit ControlSlot(const WindowState& window) : Window(&window) {}
  ControlSlot(const ControlSlot&) = delete;
  ControlSlot& operator=(const ControlSlot&) = delete;

  // The control's index in its window's table now; 0 for none.
  operator int() const;
  // Names the control at `index`; 0 (or an index no control has) names none.
  ControlSlot& operator=(int index);

  // The control's id (0: none); it names the control only while the control is there.
  int Id() const { return ControlId; }
  SerialNumber Serial() const { return ControlSerial; }
  // The reference of the control named; empty for none.
  ControlRef Ref() const;
  void Clear() { ControlId = 0; ControlSerial = 0; }

 private:
  const WindowState* Window;
  int ControlId = 0;
  SerialNumber ControlSerial = 0;
};

// The control registration `serial` leaves the window: the targets naming it are cleared, and a press it
// held ends (the mouse capture is released). A press on another control goes on.
void ForgetControl(WindowState& window, SerialNumber serial);
// The window's skin is undone: no target is left, and a press in progress ends.
void ForgetInputTargets(WindowState& window);
