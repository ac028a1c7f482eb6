/*
 * Keeps each window's control timers tied to control registrations rather than to indices. Timer
 * ids are built from the window and control indices, and every running timer is recorded with its
 * id, control id, interval and registration serial. Start kills any older timer of the same
 * registration and takes over an id left to another entry. RekeyControlTimers must run after
 * indices shift so that ids match the new positions. ControlOfTimer maps a tick back through the
 * serial to the control's current index.
 */
#include "ui/model/control_timers.h"

#include <algorithm>

#include "ui/engine/engine_globals.h"

namespace {

// The 1-based index of the registration `serial` in the window's table; 0 when it is gone.
int IndexOfSerial(const WindowRecord& window, SerialNumber serial) {
  for (std::size_t i = 0; i < window.ControlTable.size(); ++i) {
    if (window.ControlTable[i]->Serial == serial) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

UINT_PTR ControlTimerId(int windowIndex, int controlIndex) {
  // MAKELONG puts the window index in the low 16 bits and the control index in the high 16 bits:
  // window 2, control 3 gives 0x00030002, which is 196610.
  return static_cast<UINT_PTR>(MAKELONG(windowIndex, controlIndex));
}

UINT_PTR StartControlTimer(int windowIndex, int controlIndex, std::optional<UINT> interval) {
  return StartControlTimer(Resolve(ControlAt(windowIndex, controlIndex)), interval);
}

UINT_PTR StartControlTimer(const ResolvedControl& control, std::optional<UINT> interval) {
  if (!control) return 0;
  WindowRecord& window = *control.Window;
  const SerialNumber serial = control.Control->Serial;
  // A given interval of 0 is kept as 0; only a missing one takes the default.
  const UINT period = interval.value_or(static_cast<UINT>(DefaultTimerInterval));
  const UINT_PTR id = ControlTimerId(control.WindowIndex, control.ControlIndex);
  auto running = std::find_if(window.ControlTimers.begin(), window.ControlTimers.end(),
                              [&](const ControlTimer& t) { return t.ControlSerial == serial; });
  // Only a timer under a different id is killed here, since SetTimer with the same id on the same
  // window replaces the running one.
  if (running != window.ControlTimers.end() && running->Id != id) KillTimer(window.Hwnd, running->Id);
  // An id another control holds (left over from before a renumbering) changes hands.
  std::erase_if(window.ControlTimers, [&](const ControlTimer& t) { return t.Id == id || t.ControlSerial == serial; });
  // If SetTimer fails, the old entries are already gone, so the control is left with no recorded
  // timer.
  if (!SetTimer(window.Hwnd, id, period, nullptr)) return 0;
  window.ControlTimers.push_back({id, control.Control->ControlId, period, serial});
  return id;
}

void StopControlTimer(int windowIndex, int controlIndex) {
  // An invalid index pair does nothing.
  if (!IsValidIndex(windowIndex, controlIndex, true)) return;
  WindowRecord& window = RecordOf(windowIndex);
  StopTimersOfControl(window, window.ControlTable[controlIndex - 1]->Serial);
}

bool StopTimersOfControl(WindowRecord& window, SerialNumber serial) {
  // Each matching entry has its system timer killed before it is removed; the erased count tells
  // whether any was running.
  return std::erase_if(window.ControlTimers, [&](const ControlTimer& t) {
           if (t.ControlSerial != serial) return false;
           KillTimer(window.Hwnd, t.Id);
           return true;
         }) != 0;
}

void RekeyControlTimers(WindowRecord& window, int windowIndex) {
  // Stop every timer whose id changes first, so that a new id never replaces a timer that
  // is still to be moved.
  std::vector<ControlTimer> moved;
  for (ControlTimer& timer : window.ControlTimers) {
    const int controlIndex = IndexOfSerial(window, timer.ControlSerial);
    // A timer whose registration is gone gets id 0, so it is killed here and dropped below.
    const UINT_PTR id = controlIndex ? ControlTimerId(windowIndex, controlIndex) : 0;
    // A timer whose id is unchanged keeps running without restarting its period.
    if (id == timer.Id) continue;
    KillTimer(window.Hwnd, timer.Id);
    timer.Id = id;
    if (id) moved.push_back(timer);
  }
  std::erase_if(window.ControlTimers, [](const ControlTimer& t) { return t.Id == 0; });
  // Moved timers start again with their stored interval, so their period counts from now.
  for (const ControlTimer& timer : moved) SetTimer(window.Hwnd, timer.Id, timer.Interval, nullptr);
}

int ControlOfTimer(const WindowRecord& window, UINT_PTR timerId) {
  for (const ControlTimer& timer : window.ControlTimers) {
    // The first entry with the id decides; its registration's current index is returned, or 0 if
    // it has left the table.
    if (timer.Id == timerId) return IndexOfSerial(window, timer.ControlSerial);
  }
  return 0;
}
