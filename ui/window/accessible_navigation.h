// Moving among the children of a skinned window's accessible object: in list order, and
// in space.
#pragma once

// The visible control nearest to control `from` in the spatial direction `direction` (one
// of NAVDIR_UP, NAVDIR_DOWN, NAVDIR_LEFT, NAVDIR_RIGHT): one whose rectangle starts past the
// middle of `from`'s in that direction, and that lies alongside `from` (their extents
// across the direction overlap) or at most as far aside as ahead. The nearest by the
// distance between centres along the direction plus twice the distance across it; 0 when
// there is none.
int ControlInDirection(int windowIndex, int from, long direction);

// The visible control next to `from` in the table, after it (step 1) or before it (-1);
// `from` 0 with step 1 gives the first, `from` count + 1 with step -1 the last. 0: none.
int VisibleControlFrom(int windowIndex, int from, int step);
