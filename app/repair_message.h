// What the user is told about a repair's outcome.
#pragma once

#include "app/repair/repair_outcome.h"

struct RepairMessage {
  const char* Text;     // GBK
  const char* Caption;  // GBK; nullptr: the message box's default caption
  unsigned IconKind;    // MB_ICONERROR or MB_ICONINFORMATION
};

RepairMessage RepairMessageFor(RepairOutcome outcome);
