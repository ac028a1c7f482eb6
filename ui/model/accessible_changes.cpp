/*
 * Passes a window's accessible-state change to the sink its record names; a missing record or sink
 * does nothing.
 */
#include "ui/model/accessible_changes.h"

#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"

void AccessibleStateChanged(int windowIndex) {
  const WindowRecord* record = FindRecord(windowIndex);
  AccessibleChangeSink* sink = record ? record->AccessibleChanges : nullptr;
  if (!sink) return;
  CallingOut();
  sink->ReportChanges();
}
