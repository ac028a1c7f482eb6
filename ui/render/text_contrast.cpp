/*
 * Decides whether text needs a light colour by sampling three pixels across the middle row of a
 * rectangle in a window's background surface.
 */
#include "ui/render/text_contrast.h"

#include "ui/render/colour.h"

bool IsAreaDark(const WindowRecord& window, const RectF& rect) {
  const int y = static_cast<int>(rect.Y + rect.Height / 2);
  for (double share : {0.2, 0.5, 0.8}) {
    const int x = static_cast<int>(rect.X + share * rect.Width);
    // Outside the surface GetPixel reports CLR_INVALID, whose colour bytes are white.
    const COLORREF sample = GetPixel(window.BackgroundSurface.Dc, x, y);
    // The first light sample ends the test with false.
    if (!IsDarkColour(ColourToArgb(sample, 255))) return false;
  }
  return true;
}

bool IsAreaDark(int windowIndex, const RectF& rect) {
  const WindowRecord* window = FindRecord(windowIndex);
  return window && IsAreaDark(*window, rect);
}
