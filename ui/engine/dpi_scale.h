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
// rounds; dpi is above zero. Exact for any int design value and DPI.
constexpr std::int64_t RoundedScale(std::int64_t design, int dpi) {
  const std::int64_t product = design * dpi;
  const std::int64_t half = kDesignDpi / 2;
  return (product >= 0 ? product + half : product - half) / kDesignDpi;
}

// design * dpi / 96, rounded as the system's MulDiv rounds (RoundedScale); clamped to the
// int range. A DPI of zero or below counts as the design DPI.
constexpr int ScaleToDpi(int design, int dpi) {
  if (dpi <= 0) dpi = kDesignDpi;
  const std::int64_t scaled = RoundedScale(design, dpi);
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

// The floating-point form for the library's float rectangles: a whole design value (design
// rectangles hold whole pixels) scaled and rounded as above, without the clamp to the int
// range; any other value scaled exactly. Range and finiteness are judged before any
// conversion to an integer: NaN stays NaN, an infinity stays infinite, and a finite value
// whose scaled value lies beyond the float range becomes the largest float of its sign.
constexpr float ScaleToDpiF(float design, int dpi) {
  if (dpi <= 0) dpi = kDesignDpi;
  if (design != design) return design;  // NaN
  // Every float below 2^31 in magnitude converts to an integer, and its product with any
  // int DPI stays within 64 bits.
  constexpr float kWholeLimit = 2147483648.0f;
  if (design > -kWholeLimit && design < kWholeLimit) {
    const auto whole = static_cast<std::int64_t>(design);
    if (static_cast<float>(whole) == design) return static_cast<float>(RoundedScale(whole, dpi));
  }
  const double scaled = static_cast<double>(design) * dpi / kDesignDpi;
  // A finite value beyond the float range has no float to convert to; an infinity has.
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (scaled > kFloatMax && scaled != kInfinity) return kFloatMax;
  if (scaled < -kFloatMax && scaled != -kInfinity) return -kFloatMax;
  return static_cast<float>(scaled);
}
