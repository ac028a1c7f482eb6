// The looks of a control lying alone over its window's base layer, kept once composed: a
// look shown again (the mouse back over a button, a redraw over its face) is copied, not
// drawn. A control that overlaps another one, or reaches the border zone, is drawn each
// time: what lies under it would change its look.
#pragma once

#include <string>

#include "ui/model/window_model.h"

// Shows `look` of `control` from the kept looks: copies its pixels that the frame surface's
// clip lets through. False (nothing copied) when the look is not kept or cannot be.
bool ShowKeptLook(WindowRecord& window, ControlRecord& control, const std::string& look);
// Keeps what the frame surface shows of `control` as `look`, when the control's whole
// rectangle was just composed over the base layer and nothing else lies under it. At most
// kKeptLooks looks are kept per control; the oldest goes first.
void KeepLook(WindowRecord& window, ControlRecord& control, const std::string& look);

inline constexpr std::size_t kKeptLooks = 4;
