#include "ui/model/accessible_changes.h"

namespace {

AccessibleChangeHandler Handler = nullptr;

}  // namespace

void SetAccessibleChangeHandler(AccessibleChangeHandler handler) { Handler = handler; }

void AccessibleStateChanged(int windowIndex) {
  if (Handler && windowIndex > 0) Handler(windowIndex);
}
