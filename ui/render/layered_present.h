// Showing composed surfaces: the layered-window update and the constant-alpha blend that
// every fade and effect of the library goes through.
#pragma once

#include <windows.h>

// The blend every fade and effect of the library goes through (AlphaBlend); tests watch it.
using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
extern AlphaBlendFunction AlphaBlendCall;
// The layered-window update PresentLayered goes through (UpdateLayeredBySystem); tests watch it.
using UpdateLayeredFunction = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
extern UpdateLayeredFunction UpdateLayeredWindowCall;

// The system's layered-window update: UpdateLayeredWindowIndirect where the system has it
// (Windows Vista and later), which copies only the dirty rectangle; otherwise
// UpdateLayeredWholeSurface.
BOOL WINAPI UpdateLayeredBySystem(HWND window, const UPDATELAYEREDWINDOWINFO* info);
// The same update through UpdateLayeredWindow, which every system with layered windows
// has: the whole surface is copied, whatever the dirty rectangle.
BOOL WINAPI UpdateLayeredWholeSurface(HWND window, const UPDATELAYEREDWINDOWINFO* info);

// A constant-alpha blend with no source alpha.
BOOL BlendConstant(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                   int sourceHeight, int alpha);

// Shows a whole window-sized surface on a layered window with its per-pixel alpha. When
// only `dirty` changed since the last present, the system is told so and copies less;
// what the window shows is the whole surface either way.
void PresentLayered(HWND window, HDC source, int width, int height, const RECT* dirty = nullptr);
