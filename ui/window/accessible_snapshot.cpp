#include "ui/window/accessible_snapshot.h"

std::vector<AccessibleEvent> DiffAccessibleSnapshots(const AccessibleSnapshot& before, const AccessibleSnapshot& now) {
  std::vector<AccessibleEvent> events;
  if (now.WindowState != before.WindowState) events.push_back({kAccessibleEventStateChange, kAccessibleChildSelf});
  // Child ids are list positions: they change only when controls come or go.
  bool reordered = now.Children.size() != before.Children.size();
  for (std::size_t i = 0; i < now.Children.size(); ++i) {
    const AccessibleChildSnapshot& child = now.Children[i];
    const long id = static_cast<long>(i) + 1;
    if (i >= before.Children.size() || before.Children[i].ControlId != child.ControlId) reordered = true;
    const AccessibleChildSnapshot* old = nullptr;
    for (const AccessibleChildSnapshot& candidate : before.Children) {
      if (candidate.ControlId == child.ControlId) old = &candidate;
    }
    if (!old) {
      if (child.Visible) events.push_back({kAccessibleEventShow, id});
      continue;
    }
    if (old->Visible != child.Visible) events.push_back({child.Visible ? kAccessibleEventShow : kAccessibleEventHide, id});
    if ((old->State & ~kAccessibleStateInvisible) != (child.State & ~kAccessibleStateInvisible)) {
      events.push_back({kAccessibleEventStateChange, id});
    }
    if (old->Name != child.Name) events.push_back({kAccessibleEventNameChange, id});
  }
  if (reordered) events.push_back({kAccessibleEventReorder, kAccessibleChildSelf});
  return events;
}
