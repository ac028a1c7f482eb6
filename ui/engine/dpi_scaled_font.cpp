/*
 * Serves the design font unchanged at 96 DPI and keeps one scaled copy for each other DPI, made
 * from the design font on first request.
 */
#include "ui/engine/dpi_scaled_font.h"

#include "ui/engine/dpi_scale.h"
#include "ui/engine/font_helpers.h"

void DpiScaledFont::Reset(GpFont* design) {
  Scaled.clear();
  Design.Reset(design);
}

GpFont* DpiScaledFont::At(int dpi) const {
  if (!Design || dpi <= 0 || dpi == kDesignDpi) return Design.Get();
  for (const auto& [keptDpi, font] : Scaled) {
    if (keptDpi == dpi) return font.Get();
  }
  GdipFont font(CreateScaledFont(Design.Get(), dpi));
  // A font that could not be made is not kept, so a later call tries again.
  if (!font) return Design.Get();
  Scaled.emplace_back(dpi, std::move(font));
  return Scaled.back().second.Get();
}
