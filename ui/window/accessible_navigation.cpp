/*
 * Finds the control an accessible navigation lands on: ControlInDirection scores every other
 * visible control by where its centre lies from control `from`, and VisibleControlFrom walks the
 * table one step at a time. Both look the window up through FindRecord, count controls from 1 in
 * table order and return 0 for no window or no match.
 */
#include "ui/window/accessible_navigation.h"

#include <oleacc.h>

#include <cmath>

#include "ui/model/window_model.h"

namespace {

// The centre of a control's rectangle.
struct Centre {
  float X;
  float Y;
};
Centre CentreOf(const RectF& r) { return {r.X + r.Width / 2, r.Y + r.Height / 2}; }

}  // namespace

int ControlInDirection(int windowIndex, int from, long direction) {
  const WindowRecord* record = FindRecord(windowIndex);
  if (!record) return 0;
  // `from` must be a valid 1-based index into the control table; it is used here unchecked.
  const RectF& start = record->ControlTable[static_cast<std::size_t>(from) - 1]->Bounds;
  const Centre s = CentreOf(start);
  int best = 0;
  float bestScore = 0;
  for (std::size_t i = 0; i < record->ControlTable.size(); ++i) {
    const ControlRecord& control = *record->ControlTable[i];
    if (static_cast<int>(i) + 1 == from || control.Visible == 0) continue;
    const RectF& r = control.Bounds;
    const Centre c = CentreOf(r);
    // Along: how far beyond `from` the control lies; across: how far aside.
    const bool horizontal = direction == NAVDIR_LEFT || direction == NAVDIR_RIGHT;
    const bool backwards = direction == NAVDIR_LEFT || direction == NAVDIR_UP;
    // Positive means ahead in the direction: from a centre at x=50, a centre at x=80 gives 30
    // going right and -30 going left.
    const float along = (horizontal ? c.X - s.X : c.Y - s.Y) * (backwards ? -1.0f : 1.0f);
    const float across = horizontal ? c.Y - s.Y : c.X - s.X;
    // The candidate's edge that faces `from`: its left edge when moving right, its right edge when
    // moving left.
    const float nearEdge = horizontal ? (backwards ? r.X + r.Width : r.X) : (backwards ? r.Y + r.Height : r.Y);
    const float middle = horizontal ? s.X : s.Y;
    const bool beyond = backwards ? nearEdge <= middle : nearEdge >= middle;
    const float startFrom = horizontal ? start.Y : start.X;
    const float startTo = startFrom + (horizontal ? start.Height : start.Width);
    const float otherFrom = horizontal ? r.Y : r.X;
    const float otherTo = otherFrom + (horizontal ? r.Height : r.Width);
    const bool alongside = otherFrom < startTo && startFrom < otherTo;
    // With along 30 and across 40, a control whose extents do not overlap `from`'s is skipped;
    // overlapping extents keep it.
    if (!beyond || along <= 0 || (!alongside && std::fabs(across) > along)) continue;
    // Along 30 and across 10 scores 50, beating along 20 and across 20 at 60.
    const float score = along + 2 * std::fabs(across);
    // The strict comparison keeps the earlier table entry on a tie.
    if (best == 0 || score < bestScore) {
      best = static_cast<int>(i) + 1;
      bestScore = score;
    }
  }
  return best;
}

int VisibleControlFrom(int windowIndex, int from, int step) {
  const WindowRecord* record = FindRecord(windowIndex);
  if (!record) return 0;
  const int count = static_cast<int>(record->ControlTable.size());
  // The walk stops as soon as it leaves 1 to count, so `from` 0 with step 1 starts at control 1.
  for (int i = from + step; i >= 1 && i <= count; i += step) {
    if (record->ControlTable[static_cast<std::size_t>(i) - 1]->Visible != 0) return i;
  }
  return 0;
}
