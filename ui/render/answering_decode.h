// Decoding a picture on a thread of its own, so that the window's thread keeps answering
// while a large picture decodes: it takes the messages other threads and processes send it
// and paints its windows, while input and timer ticks wait in its queue until the decode
// is done.
#pragma once

#include <cstdint>
#include <span>

#include "ui/engine/gdip_image.h"

// How a picture is decoded: into `image`, returning its handle, 0 when the bytes do not decode.
using PictureDecoder = GpImage* (*)(GdipImage& image, std::span<const std::uint8_t> bytes);

// Runs `decode` on `bytes` on a thread of its own, into an image of that thread's, and hands
// the result over into `image` (a move: the calling thread does no decoding work on it);
// meanwhile the calling thread takes sent messages and WM_PAINT only. Where no thread can
// be started, decodes on the calling thread. Returns the image handle, 0 when the bytes do
// not decode. The decode works on a copy of the bytes.
GpImage* DecodeWhileAnswering(GdipImage& image, std::span<const std::uint8_t> bytes, PictureDecoder decode);
