// Decoding a picture on a thread of its own, so that the window's thread keeps answering
// while a large picture decodes: it takes the messages other threads and processes send it
// and paints its windows, while input and timer ticks wait in its queue until the decode
// is done. A close or Esc does not wait: it ends the wait at once and the decode is dropped.
#pragma once

#include <cstdint>
#include <span>

#include <windows.h>

#include "ui/engine/gdip_image.h"

// How a picture is decoded: into `image`, returning its handle, 0 when the bytes do not decode.
using PictureDecoder = GpImage* (*)(GdipImage& image, std::span<const std::uint8_t> bytes);

namespace answering_decode_detail {

// Run by the decode thread in place of the caller's decoder when set; tests put a decode
// they hold back here.
using DecodeRoutine = void (*)(GdipImage& image, std::span<const std::uint8_t> bytes);
extern DecodeRoutine Decode;

}  // namespace answering_decode_detail

// Whether a press at `point` (client pixels) of `window` lands on a button that closes the
// window. The window layer, which knows its close buttons, puts its test here; without one,
// no press ends a wait.
using ClosePressTest = bool (*)(HWND window, POINT point);
extern ClosePressTest ClosePressAt;

// Runs `decode` on `bytes` on a thread of its own, into an image of that thread's, and hands
// the result over into `image` (a move: the calling thread does no decoding work on it);
// meanwhile the calling thread takes sent messages and WM_PAINT only. Where no thread can
// be started, decodes on the calling thread. Returns the image handle, 0 when the bytes do
// not decode. The decode works on a copy of the bytes.
//
// The wait ends before the decode when it is asked to: Esc pressed (taken from the queue),
// a press on a window's close button, Alt+F4, a WM_CLOSE posted (each left in the queue for
// the window, which closes once the wait is over), WM_QUIT, or a skinned window that closed
// meanwhile (a WM_CLOSE sent to it). The decode is then dropped (it ends on its thread and
// frees what it made), `image` keeps what it held, and 0 is returned. Other key and button
// presses that come meanwhile are dropped: they were aimed at a window that was busy.
GpImage* DecodeWhileAnswering(GdipImage& image, std::span<const std::uint8_t> bytes, PictureDecoder decode);
