// The comparison of two snapshots of what a reader reads of a window: which events go out,
// about which child, in which order. Plain data in, plain data out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/window/accessible_snapshot.h"

namespace {

constexpr unsigned long kShow = kAccessibleEventShow;
constexpr unsigned long kHide = kAccessibleEventHide;
constexpr unsigned long kReorder = kAccessibleEventReorder;
constexpr unsigned long kState = kAccessibleEventStateChange;
constexpr unsigned long kName = kAccessibleEventNameChange;
constexpr long kSelf = kAccessibleChildSelf;
constexpr long kFocused = 0x4;  // any state bit but invisibility
constexpr long kHidden = kAccessibleStateInvisible;

// Hidden defaults to the invisible bit, so it differs from Shown only in visibility and that bit.
AccessibleChildSnapshot Shown(int id, long state = 0, std::string name = "a") { return {id, true, state, name}; }
AccessibleChildSnapshot Hidden(int id, long state = kHidden, std::string name = "a") { return {id, false, state, name}; }

// Each expected pair is an event and a child: kSelf is the window itself, and any other child is a
// 1-based position in Now. In the case "a visible control came", id 7 sits fourth, so it is
// reported as {kShow, 4}.
struct Case {
  const char* What;
  AccessibleSnapshot Before;
  AccessibleSnapshot Now;
  std::vector<AccessibleEvent> Expected;
};

TEST(AccessibleSnapshotTest, EventsTakeAReaderFromTheOldSnapshotToTheNew) {
  // The window's state is 0, and children with ids 1 to 3 are visible in that order.
  const AccessibleSnapshot three{0, {Shown(1), Shown(2), Shown(3)}};
  // In "everything at once", id 2 is now at position 1, hidden, with a new state and name "b":
  // hide, state and name go out at 1. The new visible id 9 at position 3 gives show 3, and with id
  // 3 gone the reorder comes last.
  const Case cases[] = {
      {"nothing changed", three, three, {}},
      {"the window became unavailable", three, {kAccessibleStateUnavailable, three.Children}, {{kState, kSelf}}},
      {"hidden: the hide only, the invisible bit is no state change",
       three, {0, {Shown(1), Hidden(2), Shown(3)}}, {{kHide, 2}}},
      {"shown again", {0, {Shown(1), Hidden(2), Shown(3)}}, three, {{kShow, 2}}},
      {"a state and a name", three, {0, {Shown(1, kFocused), Shown(2), Shown(3, 0, "b")}}, {{kState, 1}, {kName, 3}}},
      {"a visible control came: shown, then the list reordered",
       three, {0, {Shown(1), Shown(2), Shown(3), Shown(7)}}, {{kShow, 4}, {kReorder, kSelf}}},
      {"a hidden control came: the reorder only", three, {0, {Shown(1), Shown(2), Shown(3), Hidden(7)}}, {{kReorder, kSelf}}},
      {"a control went: the reorder only, ids of those after it move", three, {0, {Shown(1), Shown(3)}}, {{kReorder, kSelf}}},
      {"moved controls are compared by their ids, and reported under their new child ids",
       three, {0, {Shown(3, kFocused), Shown(2), Shown(1)}}, {{kState, 1}, {kReorder, kSelf}}},
      {"everything at once, in order: window, each child in turn, the reorder last",
       three,
       {kAccessibleStateUnavailable, {Hidden(2, kHidden | kFocused, "b"), Shown(1), Shown(9)}},
       {{kState, kSelf}, {kHide, 1}, {kState, 1}, {kName, 1}, {kShow, 3}, {kReorder, kSelf}}},
      {"from no snapshot at all", {}, {0, {Hidden(1), Shown(2)}}, {{kShow, 2}, {kReorder, kSelf}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<AccessibleEvent> events = DiffAccessibleSnapshots(c.Before, c.Now);
    // A count mismatch ends the test here, before the loop below could index past the shorter
    // vector.
    ASSERT_EQ(events.size(), c.Expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      // Only the event and the child are compared.
      EXPECT_EQ(events[i].Event, c.Expected[i].Event) << "event " << i;
      EXPECT_EQ(events[i].Child, c.Expected[i].Child) << "event " << i;
    }
  }
}

}  // namespace
