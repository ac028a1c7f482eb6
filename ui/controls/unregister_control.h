// Removing one control from its window's control table.
#pragma once

// Removes a control from its window: state indices shift, its tip goes, it receives
// WM_DESTROY, and its area is repainted. Returns 1, or 0 for an unknown id.
int UnregisterControl(int windowIndex, int controlId);
