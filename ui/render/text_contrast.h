// The contrast rule: whether the background under a text is dark, so that the text is
// drawn white instead of black.
#pragma once

#include "ui/model/geometry.h"
#include "ui/model/window_model.h"

// True when the window's background surface is dark at all three points of the middle
// line of `rect` at 20 %, 50 % and 80 % of its width. A point outside the surface counts
// as light.
bool IsAreaDark(const WindowRecord& window, const RectF& rect);
// The same for the window at `windowIndex`; false when the index is not valid.
bool IsAreaDark(int windowIndex, const RectF& rect);
