// What the engine prepares once for every skinned window of the process.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/engine/dpi_scaled_font.h"
#include "ui/engine/gdip_image.h"

extern ULONG_PTR GdiplusToken;       // the GDI+ session (never shut down)
extern int OsMajorVersion;           // major version of the running system
extern GpFont* DefaultFont;          // 12 px regular, held by DefaultFonts; none when no face could be used
// The default font, and the same font at each other DPI a window has had (DefaultFontAt):
// one font per DPI, all deleted with it.
extern DpiScaledFont DefaultFonts;
extern int DefaultTimerInterval;     // default timer period in milliseconds
extern std::unique_ptr<GdipImage> CaptionButtonSprite;  // the 729 x 20 caption-button strip
