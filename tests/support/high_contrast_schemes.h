// The high-contrast colour schemes the tests and the snapshots hand the library in place of
// the system's answer.
#pragma once

#include <windows.h>

#include "ui/engine/display_preferences.h"

// The system's "High Contrast Black" scheme, as a user picks it: the snapshots show it.
inline constexpr HighContrastColours kBlackHighContrast{
    .Window = RGB(0, 0, 0),
    .WindowText = RGB(255, 255, 255),
    .ButtonFace = RGB(0, 0, 0),
    .ButtonText = RGB(255, 255, 255),
    .Highlight = RGB(26, 235, 255),
    .HighlightText = RGB(0, 0, 0),
    .GrayText = RGB(63, 242, 63),
    .WindowFrame = RGB(255, 255, 255),
};

// Eight colours that differ from each other and that no picture or default look of the
// library comes near, 0x00BBGGRR: a test can tell which role painted each pixel.
inline constexpr HighContrastColours kDistinctHighContrast{
    .Window = RGB(250, 250, 205),
    .WindowText = RGB(20, 0, 120),
    .ButtonFace = RGB(190, 235, 190),
    .ButtonText = RGB(110, 0, 0),
    .Highlight = RGB(0, 128, 128),
    .HighlightText = RGB(255, 255, 0),
    .GrayText = RGB(150, 100, 50),
    .WindowFrame = RGB(255, 0, 255),
};
