/*
 * Compares two snapshots and lists the events that report the difference, matching each new child
 * to an old one by key.
 */
#include "ui/window/accessible_snapshot.h"

std::vector<AccessibleEvent> DiffAccessibleSnapshots(const AccessibleSnapshot& before, const AccessibleSnapshot& now) {
  std::vector<AccessibleEvent> events;
  if (now.WindowState != before.WindowState) events.push_back({kAccessibleEventStateChange, kAccessibleChildSelf});
  // What follows a control from one snapshot to the next, and the id an event names it by.
  auto key = [](const AccessibleChildSnapshot& c) { return c.ChildId != 0 ? c.ChildId : static_cast<long>(c.ControlId); };
  bool reordered = now.Children.size() != before.Children.size();
  for (std::size_t i = 0; i < now.Children.size(); ++i) {
    const AccessibleChildSnapshot& child = now.Children[i];
    const long id = child.ChildId != 0 ? child.ChildId : static_cast<long>(i) + 1;
    // The same controls in another order also count as a reorder.
    if (i >= before.Children.size() || key(before.Children[i]) != key(child)) reordered = true;
    const AccessibleChildSnapshot* old = nullptr;
    for (const AccessibleChildSnapshot& candidate : before.Children) {
      // If two old children share a key, the last one found is compared.
      if (key(candidate) == key(child)) old = &candidate;
    }
    if (!old) {
      // A new hidden control gets no event of its own.
      if (child.Visible) events.push_back({kAccessibleEventShow, id});
      continue;
    }
    if (old->Visible != child.Visible) events.push_back({child.Visible ? kAccessibleEventShow : kAccessibleEventHide, id});
    // The invisible bit is masked out so that showing or hiding is reported once, as show or hide,
    // and not also as a state change.
    if ((old->State & ~kAccessibleStateInvisible) != (child.State & ~kAccessibleStateInvisible)) {
      events.push_back({kAccessibleEventStateChange, id});
    }
    if (old->Name != child.Name) events.push_back({kAccessibleEventNameChange, id});
  }
  if (reordered) events.push_back({kAccessibleEventReorder, kAccessibleChildSelf});
  return events;
}
