#include "ui/model/accessible_changes.h"

#include "ui/model/window_model.h"

void AccessibleStateChanged(int windowIndex) {
  if (const WindowRecord* record = FindRecord(windowIndex); record && record->AccessibleChanges) {
    record->AccessibleChanges->ReportChanges();
  }
}
