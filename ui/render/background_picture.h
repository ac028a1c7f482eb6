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

// The most scans a background JPEG may have. The decoder runs every scan over the whole
// picture on the window's thread; a real progressive JPEG has about ten, while a file can
// repeat one small scan thousands of times.
inline constexpr std::uint64_t kMaxBackgroundScans = 32;

// Loads `bytes` into `image` as LoadFromMemory does, except that only a PNG, GIF, JPEG or
// BMP picture whose size its header states (ReadPictureSize), whose pixels over all its
// frames are at most kMaxBackgroundPixels and, for a JPEG, whose scans are at most
// kMaxBackgroundScans is decoded; any other bytes (another format, a header cut short,
// more pixels or scans) are refused like bytes that do not decode, before any decoding:
// the image is left empty. The decoded size and frames are checked again. The image then
// holds the picture's pixels only (its first frame, KeepDecodedPixels), decoded where the
// decode ran. Returns the image handle, 0 when refused or not decoded.
// With WhileAnswering the decode, down to the pixels, runs on a thread of its own while the
// calling thread takes sent messages and paints (DecodeWhileAnswering): code around it must
// treat it as a call out.
enum class PictureDecode { OnThisThread, WhileAnswering };
GpImage* LoadBackgroundPicture(GdipImage& image, std::span<const std::uint8_t> bytes,
                               PictureDecode decode = PictureDecode::OnThisThread);
