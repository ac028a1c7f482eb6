// The high-contrast look of a caption button: its glyph drawn with lines in one system
// colour instead of the sprite's picture, on the highlight colour under the mouse and
// while pressed.
#pragma once

#include "ui/controls/skin_caption_button.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"

// Draws the button of `type` (a CaptionButtonType) in `look` into `bounds`: the glyph in
// the window's text colour on what lies below (normal), in the highlight text colour on
// the highlight colour (hover, pressed), in grey when `disabled`; a solid one-pixel
// rectangle inside the button in the glyph's colour when `focused`. The maximise button
// shows the restore glyph when `zoomed`.
void DrawCaptionGlyph(GpGraphics* graphics, const RectF& bounds, int type, CaptionLook look, bool zoomed,
                      bool disabled, bool focused, const HighContrastColours& colours);
