// Loading a window's background picture, within what a window background can use.
#pragma once

#include <cstdint>
#include <span>

#include "ui/engine/gdip_image.h"

// The most pixels a background picture may have: 4096 x 4096, 64 MB once decoded at
// 32 bits a pixel. A window shows at most a screen's worth of it (a window larger than
// that cannot be shown whole), while a 32-bit process cannot hold the 1 GB that a small
// file of 16000 x 16000 pixels decodes to, nor the copy of it a message box takes.
inline constexpr std::uint64_t kMaxBackgroundPixels = 4096ull * 4096;

// Loads `bytes` into `image` as LoadFromMemory does, except that only a PNG, GIF, JPEG or
// BMP picture whose size its header states (ReadPictureSize) and whose pixels are at most
// kMaxBackgroundPixels is decoded; any other bytes (another format, a header cut short,
// more pixels) are refused like bytes that do not decode: the image is left empty. The
// decoded size is checked again. Returns the image handle, 0 when refused or not decoded.
GpImage* LoadBackgroundPicture(GdipImage& image, std::span<const std::uint8_t> bytes);
