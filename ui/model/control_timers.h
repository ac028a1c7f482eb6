// Timers of controls. A control's timer id is MAKELONG(window index, control index), as the
// control protocol gives it; since both indices change when windows or controls go away,
// each window also keeps which control registration every running timer was started for,
// so that a tick reaches that registration only, and ids follow their controls when
// indices change. A tick whose id no running timer has reaches no control.
#pragma once

#include <windows.h>

#include <optional>

#include "ui/model/control_ref.h"
#include "ui/model/window_model.h"

// The id of the timer of the control at `controlIndex` of the window at `windowIndex`.
UINT_PTR ControlTimerId(int windowIndex, int controlIndex);

// Starts (or restarts) the control's timer; the interval defaults to DefaultTimerInterval.
// Returns the timer id, 0 when the indices are not valid.
UINT_PTR StartControlTimer(int windowIndex, int controlIndex, std::optional<UINT> interval = std::nullopt);
UINT_PTR StartControlTimer(const ResolvedControl& control, std::optional<UINT> interval = std::nullopt);
// Stops the control's timer; nothing when it has none.
void StopControlTimer(int windowIndex, int controlIndex);
// Stops every timer of the control registration `serial`; true when one was running.
bool StopTimersOfControl(WindowRecord& window, SerialNumber serial);
// Gives every running timer of `window` the id its control's current indices make.
void RekeyControlTimers(WindowRecord& window, int windowIndex);
// The index of the control a timer id of `window` was started for; 0 when the id is none of
// its (or its control is gone).
int ControlOfTimer(const WindowRecord& window, UINT_PTR timerId);
