// Resize grips along the edges of a frameless window: which edge or corner a client point
// lies on. Platform-independent: no window-system header may be included here.
#pragma once

#include "ui/engine/dpi_scale.h"
#include "ui/model/geometry.h"

// The values are those of the system's sizing edges; added to the size command they pick
// the edge or corner to drag.
enum ResizeZone : int {
  ZoneNone = 0,
  ZoneLeft = 1,
  ZoneRight = 2,
  ZoneTop = 3,
  ZoneTopLeft = 4,
  ZoneTopRight = 5,
  ZoneBottom = 6,
  ZoneBottomLeft = 7,
  ZoneBottomRight = 8,
};

// The zone of the client point (x, y) of a window of width x height pixels at `dpi`. At 96
// DPI the top band is 8 pixels deep and the left band 8 pixels wide; the corners reach 10
// pixels along the top and the bottom; the right and bottom bands are 10 pixels. Each band is
// its design value scaled to `dpi`.
inline ResizeZone ResizeZoneAt(int x, int y, int width, int height, int dpi = kDesignDpi) {
  const int nearBand = ScaleToDpi(8, dpi);
  const int farBand = ScaleToDpi(10, dpi);
  // Taken in double so that no sum of ints can overflow.
  const bool nearRight = static_cast<double>(width) - x - farBand < -FloatTolerance;
  const bool nearBottom = static_cast<double>(height) - y - farBand < -FloatTolerance;
  if (y < nearBand) {
    if (x < farBand) return ZoneTopLeft;
    return nearRight ? ZoneTopRight : ZoneTop;
  }
  if (nearBottom) {
    if (x < farBand) return ZoneBottomLeft;
    return nearRight ? ZoneBottomRight : ZoneBottom;
  }
  if (x < nearBand) return ZoneLeft;
  return nearRight ? ZoneRight : ZoneNone;
}
