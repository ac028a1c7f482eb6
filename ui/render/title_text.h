// The title of a skinned window, drawn into its frame surface.
#pragma once

#include <cstddef>
#include <string>

#include "ui/model/geometry.h"
#include "ui/model/window_model.h"

// The longest title shown, in bytes.
inline constexpr std::size_t MaxTitleBytes = 255;

// The rectangle the title of `window` takes when it has `captionButtonCount` caption
// buttons: right of the icon (if shown), 17 pixels high, ending left of the buttons. Its
// width is zero or less when the caption has no room for a title.
RectF TitleRect(const WindowRecord& window, int captionButtonCount);

// Draws `title` in the caption of `window`, which has `captionButtonCount` caption buttons.
// Only the first MaxTitleBytes bytes are shown, less a double-byte character cut in half.
// With restoreBackground the title rectangle is first copied back from the background
// surface; with present it is shown afterwards. Nothing is drawn for a picture-shaped
// window, a caption without a title, or a title rectangle without width.
void DrawTitle(WindowRecord& window, const std::string& title, int captionButtonCount, bool restoreBackground,
               bool present);

// Redraws the title rectangle of the frame of `window` (a kept base layer holding the new
// title) with the controls over it, whatever clip the caller set, and shows it when asked.
// Nothing is redrawn where the caption shows no title.
void RedrawTitleRect(WindowRecord& window, int captionButtonCount, bool present);

// True when the caption of `window` draws a title: not picture-shaped, the title flag set
// and a title rectangle with width.
bool TitleShown(const WindowRecord& window, int captionButtonCount);
// Draws `title` into `target` (the window's base layer) as DrawTitle draws it into the frame
// surface, first restoring its rectangle from the background when asked to; shows nothing.
void DrawTitleOnto(WindowRecord& window, Surface& target, const std::string& title, int captionButtonCount,
                   bool restoreBackground);
