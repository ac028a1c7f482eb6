// What a skinned window keeps of the accessible object it handed to clients: the window
// holds one reference, and cuts the object off when its skin is undone. A client that
// still holds the object gets failures from then on.
#pragma once

#include "ui/model/accessible_changes.h"

struct IAccessible;

class AccessibleConnection : public AccessibleChangeSink {
 public:
  // Cuts the object off from its window (and its window's record) and drops the window's
  // reference.
  virtual void Disconnect() = 0;
  // Raises the name changes of the window and its icon after its title changed.
  virtual void ReportTitleChange() = 0;
  // The object itself, as handed to clients.
  virtual IAccessible* Object() = 0;

 protected:
  ~AccessibleConnection() = default;
};
