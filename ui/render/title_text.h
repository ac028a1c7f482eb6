// The title of a skinned window, drawn into its frame surface.
#pragma once

#include <string>

#include "ui/model/window_model.h"

// Draws `title` in the caption of `window`, which has `captionButtonCount` caption buttons.
// With restoreBackground the title rectangle is first copied back from the background
// surface; with present it is shown afterwards.
void DrawTitle(WindowRecord& window, const std::string& title, int captionButtonCount, bool restoreBackground,
               bool present);
