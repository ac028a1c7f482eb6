// The caption-button sheets, one drawn for each display scale (100, 125, 150 and 200 %). A
// window takes the sheet drawn for its DPI; a DPI between two of them takes the larger.
#pragma once

#include "ui/engine/gdip_image.h"

// The sheet's scale in percent for `dpi`: 100 up to 96 DPI, 125 up to 120, 150 up to 144,
// 200 above.
int CaptionSpritePercent(int dpi);
// The DPI a sheet of `percent` was drawn for (96, 120, 144 or 192).
int CaptionSpriteDpi(int percent);
// The sheet for `dpi`: CaptionButtonSprite at 100 %, else the sheet of that scale, decoded
// on first use and kept until ReleaseCaptionSprites. Null when it cannot be had.
GdipImage* CaptionSpriteFor(int dpi);
// Frees the sheets of the larger scales (the 100 % one is CaptionButtonSprite's).
void ReleaseCaptionSprites();
