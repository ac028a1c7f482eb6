// DpiScaledFont: a font the program gave at its design size (pixels at 96 DPI), and the same
// font at each DPI its window has had. A font is never scaled from another scaled one.
#pragma once

#include <utility>
#include <vector>

#include "ui/engine/gdip_font.h"
#include "ui/engine/gdiplus_api.h"

class DpiScaledFont {
 public:
  // Deletes the fonts held, if any, and takes `design` over.
  void Reset(GpFont* design = nullptr);
  explicit operator bool() const { return static_cast<bool>(Design); }

  // The font at `dpi`: the design font itself at 96 DPI (and for a DPI of zero or below),
  // else one of its family and style at the scaled pixel size, made when first asked for and
  // kept as long as the design font (a font handed out is never deleted while a paint may
  // still hold it). The design font when the scaled one cannot be made; none when empty.
  GpFont* At(int dpi) const;

 private:
  GdipFont Design;
  mutable std::vector<std::pair<int, GdipFont>> Scaled;
};
