// What a reader last read of a window and its controls, and the events that tell it what
// changed since: plain data and a comparison, with nothing of the system in them.
#pragma once

#include <string>
#include <vector>

// The system's event, state and child numbers the comparison deals in (the values the
// accessibility events of the system have).
inline constexpr unsigned long kAccessibleEventShow = 0x8002;
inline constexpr unsigned long kAccessibleEventHide = 0x8003;
inline constexpr unsigned long kAccessibleEventReorder = 0x8004;
inline constexpr unsigned long kAccessibleEventStateChange = 0x800A;
inline constexpr unsigned long kAccessibleEventNameChange = 0x800C;
inline constexpr long kAccessibleStateUnavailable = 0x1;
inline constexpr long kAccessibleStateInvisible = 0x8000;
inline constexpr long kAccessibleChildSelf = 0;

// One listed control: its id, whether it is shown, its state bits, its name, and the child
// id a reader knows it by (0: its place in the list, i + 1 for Children[i]).
struct AccessibleChildSnapshot {
  int ControlId = 0;
  bool Visible = false;
  long State = 0;
  std::string Name;
  long ChildId = 0;
};

// The window (WindowState: unavailable or 0) and its controls in list order.
struct AccessibleSnapshot {
  long WindowState = 0;
  std::vector<AccessibleChildSnapshot> Children;
};

// One event to raise: its number and the child it is about (kAccessibleChildSelf: the
// window itself).
struct AccessibleEvent {
  unsigned long Event = 0;
  long Child = 0;

  bool operator==(const AccessibleEvent&) const = default;
};

// The events that take a reader from `before` to `now`, in the order to raise them: the
// window's state change first; then, child by child in the new order, a control that came
// (shown if visible), was shown or hidden, changed state (visibility aside) or changed
// name; last the reorder of the list when controls came, went or moved. A control is
// followed by its child id (or, without one, its control id), so a control that moved is
// compared with its old self.
std::vector<AccessibleEvent> DiffAccessibleSnapshots(const AccessibleSnapshot& before, const AccessibleSnapshot& now);
