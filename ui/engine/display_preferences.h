// What the user told the system about how windows are to look and move: high contrast
// with its colours, animations in the client area, and transparency. The library asks the
// system here and nowhere else; the drawing code reads the value kept below.
#pragma once

#include <windows.h>

#include <cstdint>

// The system colours a window uses in high contrast, as 0x00BBGGRR.
struct HighContrastColours {
  COLORREF Window = 0;         // COLOR_WINDOW: the background
  COLORREF WindowText = 0;     // COLOR_WINDOWTEXT: text, caption glyphs, the focus rectangle
  COLORREF ButtonFace = 0;     // COLOR_BTNFACE
  COLORREF ButtonText = 0;     // COLOR_BTNTEXT
  COLORREF Highlight = 0;      // COLOR_HIGHLIGHT: the face under the mouse or pressed
  COLORREF HighlightText = 0;  // COLOR_HIGHLIGHTTEXT
  COLORREF GrayText = 0;       // COLOR_GRAYTEXT: a disabled control
  COLORREF WindowFrame = 0;    // COLOR_WINDOWFRAME: the window's border

  bool operator==(const HighContrastColours&) const = default;
};

struct DisplayPreferences {
  bool HighContrast = false;  // draw in Colours only: no picture, shadow, glow or translucency
  bool Animations = true;     // fades and close effects run; off: every look shows at its end
  bool Transparency = true;   // off: layered windows are opaque
  HighContrastColours Colours;

  bool operator==(const DisplayPreferences&) const = default;
};

// What the system says now. Settings a system does not have (client-area animation before
// Vista, transparency before Windows 10) read as their defaults, as does any failure.
DisplayPreferences AskSystemDisplayPreferences();

// The function the library asks through; AskSystemDisplayPreferences unless replaced. Tests
// replace it to see the library under settings the test machine cannot switch to.
using DisplayPreferencesSource = DisplayPreferences (*)();
// Replaces the source (null puts the system back) and asks it at once.
void SetDisplayPreferencesSource(DisplayPreferencesSource source);

// The preferences as last asked; the first call asks.
const DisplayPreferences& CurrentDisplayPreferences();
// Asks again (on a settings change). True when the answer differs from the one kept.
bool RefreshDisplayPreferences();

// The ARGB value (fully opaque) of a 0x00BBGGRR system colour.
std::uint32_t SystemColourArgb(COLORREF colour);
