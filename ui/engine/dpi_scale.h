// Scaling of 96-DPI design values to a window's DPI. Every geometry number of the library is
// kept at its design value and turned into pixels here, each time from the design value, so
// that a window going 96 -> 144 -> 192 -> 96 gets every rectangle back exactly.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <cstdint>
#include <limits>

// The DPI at which the design values are given (100 %).
inline constexpr int kDesignDpi = 96;

// design * dpi / 96, rounded to nearest with halves away from zero, as the system's MulDiv
// rounds; clamped to the int range. A DPI of zero or below counts as the design DPI.
constexpr int ScaleToDpi(int design, int dpi) {
  if (dpi <= 0) dpi = kDesignDpi;
  const std::int64_t product = static_cast<std::int64_t>(design) * dpi;
  const std::int64_t half = kDesignDpi / 2;
  const std::int64_t scaled = (product >= 0 ? product + half : product - half) / kDesignDpi;
  if (scaled > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (scaled < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

// A stroke or gap that must stay visible: scaled like any value, but at least one whole pixel
// when the design value is at least one.
constexpr int ScaleHairline(int design, int dpi) {
  const int scaled = ScaleToDpi(design, dpi);
  return design >= 1 && scaled < 1 ? 1 : scaled;
}

// The floating-point form for the library's float rectangles: the scaled value of the design
// value rounded to the pixel as above (design rectangles hold whole pixels).
constexpr float ScaleToDpiF(float design, int dpi) {
  const double rounded = design >= 0 ? static_cast<double>(static_cast<std::int64_t>(design + 0.5))
                                     : static_cast<double>(static_cast<std::int64_t>(design - 0.5));
  if (rounded == design) return static_cast<float>(ScaleToDpi(static_cast<int>(rounded), dpi));
  if (dpi <= 0) dpi = kDesignDpi;
  return static_cast<float>(static_cast<double>(design) * dpi / kDesignDpi);
}
