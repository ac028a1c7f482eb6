// Routines shared by the input routing of skinned windows: which control lies under a
// point, which controls Tab reaches, and which resize grip.
#pragma once

#include <windows.h>

#include "ui/window/mouse_point.h"

// The index of the control under the client point (x, y) of window `windowIndex`, 0 when
// none: the last visible record whose bounds contain the point, so that later controls win
// where they overlap. `controlId` receives the control's id (0 when none).
int HitTestControlsAt(int windowIndex, int x, int y, int* controlId = nullptr);
// The same for the point of a mouse message.
int HitTestControls(int windowIndex, LPARAM lParam, int* controlId = nullptr);

struct ControlRecord;

// Whether Tab can move the focus to the control: visible, enabled and pressable, and
// neither a caption button nor the window icon (`iconId`).
bool IsTabStop(const ControlRecord& control, int iconId);

// The resize zone (1..8, 0 none) of the point of a mouse message in a window of width x
// height pixels; for a zone, the matching sizing cursor is set.
int BorderZone(LPARAM lParam, int width, int height, int dpi);
