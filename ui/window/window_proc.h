// The skinned window's procedure helpers: presenting layered frames, the close effects,
// the work area and mouse-leave tracking.
#pragma once

#include <windows.h>

#include "ui/render/layered_present.h"

void PaintFromFrame(HWND window, HDC frameDc);
// Runs one close effect to its end; the window is fully transparent afterwards.
void PlayCloseEffect(int windowIndex, int effect);
// One frame of a wipe effect.
void WipeStep(int windowIndex, HDC dc, int width, int height, int alpha, int offset, int effect);

struct WorkArea {
  int Left;
  int Top;
  int Width;   // right - left + 1
  int Height;  // bottom - top + 1
};
WorkArea GetWorkArea();
// The size the window's surfaces take: its client size, no larger than the work area of
// the largest monitor.
SIZE SurfaceSizeOf(HWND window);

BOOL TrackMouseLeave(HWND window, DWORD flags);
