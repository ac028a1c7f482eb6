// A test aid that makes state held across a call out visible. In a build made with
// MORVANE_STALE_STATE_POISON, and while the environment variable
// MORVANE_POISON_STALE_STATE is 1, every call out moves the window table, each window's
// record and control table, and each control record to new storage, and fills the old
// storage with a pattern: a record, pointer, iterator or reference kept across the call
// out then reads the pattern (and mostly crashes on it) instead of silently reading a
// record that may have changed. The shipped build has no such code: CallingOut is empty.
//
// CallingOut is called just before the library hands control to code that may change the
// tables: a control's handler or hook, an application routine, the window procedure that
// runs before ours, an accessibility client, and on entry to the window procedure (the
// end of any message sent to a skinned window from inside a call out).
#pragma once

#if defined(MORVANE_STALE_STATE_POISON)
void CallingOut();
// Whether the mode is switched on in this process.
bool StaleStatePoisonOn();
#else
inline void CallingOut() {}
inline bool StaleStatePoisonOn() { return false; }
#endif
